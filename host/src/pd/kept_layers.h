// The optional content (layers) a document made from other documents'
// pages keeps: the groups its copies refer to, and each source's
// configurations of them, so that every layer shows or hides as it did in
// its source. Sources are added one after another; each group is named by
// a key of the new document's own (its object number in a page file, an
// index over the general way's copies), 0 standing for a group nothing
// kept refers to.
//
// Every list only grows, so that a document the general way builds takes
// each source's part by appending to the arrays it holds already
// (writeInto), and a page file writes the whole once at its end (text).
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include <qpdf/QPDFObjectHandle.hh>

#include "cos/doc_state.h"

namespace host::detail {

class CosCopier;

// What a document's catalog says of its layers.
enum class LayersRead {
    // No /OCProperties.
    None,
    // /OCProperties is no dictionary, its /OCGs no array or its /D (the
    // default view, which a list must have) missing or no dictionary: its
    // layers cannot be carried.
    Damaged,
    // Readable; an entry of a list that is no group (a null a reference to
    // a deleted group reads as, a number) is passed over, as viewers pass
    // over it.
    Sound,
};
// Reads the catalog's /OCProperties as above (the handle: the dictionary
// when sound).
LayersRead readLayers(QPDFObjectHandle catalog, QPDFObjectHandle* properties = nullptr);

// Whether the layers of `source`'s pages are copied as one group shown
// always (see alwaysShownLayer): its catalog has no sound list, so viewers
// show every mark of its pages, whatever each asks.
bool layersCopiedAsOne(QPDF& source);
// The group every group and membership dictionary of such a source is
// copied as: one per new document, listed in its default view as shown
// and locked. What a page of such a source marks then shows in every
// viewer, as it shows in the source, also content a membership dictionary
// shows only while a group is hidden.
QPDFObjectHandle alwaysShownLayer();

class KeptLayers {
public:
    // Takes the groups of the sound `properties` of a source that
    // `keyOf(group)` answers a key for, with their states and places in
    // each configuration of the source. A group already kept keeps what it
    // had; adding a source again adds only what it did not give before.
    // Answers whether anything changed.
    //
    // Each array and dictionary of the lists is walked once however often
    // it is listed (a second listing is passed over), so the work is that
    // of the lists' size. A stop asked for (the host's cancel) while the
    // /Order arrays are walked ends that walk: the order kept is then
    // shorter, every group still kept with its state, and the run hears
    // the stop at its next look as after any other work.
    bool add(QPDFObjectHandle properties, const std::function<int(QPDFObjectHandle group)>& keyOf);
    // Keeps the group `key` shown in every configuration, locked in the
    // default one. Answers whether anything changed.
    bool addShown(int key);
    bool empty() const { return m_groups.items.empty(); }
    bool has(int key) const { return m_kept.count(key) > 0; }

    // The /OCProperties dictionary as a file writes it, `ref(key)` writing
    // a group's reference.
    std::string text(const std::function<std::string(int key)>& ref) const;
    // Puts the lists into `document`'s catalog: the first time a new
    // indirect /OCProperties, later only what was added since.
    // `handleOf(key)` is the group's object there.
    void writeInto(QPDF& document, const std::function<QPDFObjectHandle(int key)>& handleOf);
    // The /OCProperties this wrote into a document (null before).
    QPDFObjectHandle written() const { return m_live; }

private:
    // A group (its key), a value as a file writes it (a label), or an
    // array of items.
    struct Item {
        int group = 0;
        std::string text;
        std::vector<Item> items;
    };
    // A list that only grows; `written` items of it are in the document's
    // array `live` already.
    struct List {
        std::vector<Item> items;
        size_t written = 0;
        QPDFObjectHandle live;
    };
    // Groups a usage application of one event and category set automatically.
    struct Usage {
        std::string event;
        std::string category;
        List groups;
        std::unordered_set<int> has;
        QPDFObjectHandle live;
    };
    struct Config {
        // Names and words the first source that gave them wrote, as written.
        std::map<std::string, std::string> words;
        // An alternative configuration changes only the groups it lists.
        bool alternative = false;
        List on, off, order, radio, locked;
        std::unordered_set<int> stated, ordered, lockedKeys;
        std::set<std::vector<int>> radioSets;
        std::vector<Usage> usages;
        size_t usagesWritten = 0;
        QPDFObjectHandle live, liveUsages;
    };

    bool addConfig(Config& config, QPDFObjectHandle source, const std::vector<std::pair<QPDFObjectHandle, int>>& groups,
                   const std::function<int(QPDFObjectHandle)>& keyIn);
    // What one configuration's walk of a source has seen: the arrays and
    // dictionaries walked already, and whether a stop was heard.
    struct Walk;
    std::vector<Item> ordered(Config& config, QPDFObjectHandle order, const std::function<int(QPDFObjectHandle)>& keyIn,
                              int depth, bool& changed, Walk& walk);
    static std::string listText(const std::vector<Item>& items, const std::function<std::string(int)>& ref);
    static std::string configText(const Config& config, const std::function<std::string(int)>& ref);
    static QPDFObjectHandle itemHandle(const Item& item, const std::function<QPDFObjectHandle(int)>& handleOf);
    static void writeList(List& list, QPDFObjectHandle dict, const char* key,
                          const std::function<QPDFObjectHandle(int)>& handleOf);
    static void writeConfig(Config& config, const std::function<QPDFObjectHandle(int)>& handleOf);

    List m_groups;
    std::unordered_set<int> m_kept;
    Config m_default;
    std::vector<Config> m_alternatives;
    // Alternatives by their /Name as written (an unnamed one by its place).
    std::map<std::string, size_t> m_alternativeOf;
    size_t m_alternativesWritten = 0;
    QPDFObjectHandle m_live, m_liveAlternatives;
};

// Keeps in `target`, a document page insertion or page content copies
// into, the layers of `source` that `copier`'s copies refer to, joined to
// those the target has (its own, and those kept before): of a sound list,
// the groups with their states; of a source copied as one group, that
// group, shown. A target whose own are damaged changes nothing.
void keepCopiedLayers(DocState& target, QPDF& source, const CosCopier& copier);
// Makes `copier`, which copies `source`'s pages or page content into
// `target`, copy every group and membership dictionary of a source whose
// layers are copied as one as the target's one group shown always.
void copyLayersAsOneWhereUnread(CosCopier& copier, DocState& target, QPDF& source);

// What a document keeps across insertions: the layers, and the objects
// their keys stand for (key k: groups[k - 1]).
struct KeptLayersState {
    KeptLayers layers;
    std::vector<QPDFObjectHandle> groups;
    ObjGenMap<int> keys;
};

} // namespace host::detail
