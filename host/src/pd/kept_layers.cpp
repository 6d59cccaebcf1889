// The layers a document made from other documents' pages keeps (see
// kept_layers.h).
#include "pd/kept_layers.h"

#include <algorithm>

#include <qpdf/QPDF.hh>

#include "cos/cos_helpers.h"
#include "host/view_progress.h"

namespace host::detail {
namespace {

// The entries of a configuration that name or describe it, taken from the
// first source that has them.
constexpr const char* ConfigWords[] = {"/Name", "/Creator", "/Intent", "/ListMode"};
// An /Order nests no deeper than this is read.
constexpr int MaxOrderDepth = 32;
// A walk of the lists looks whether a stop was asked for once every so
// many entries.
constexpr size_t StopLookEvery = 256;

// A name, a string, or an array of names: a configuration's words.
bool isWord(QPDFObjectHandle value)
{
    // A name or string is a word at once; an array is one only when every item is a name, so an
    // empty array also counts as a word.
    if (value.isName() || value.isString())
        return true;
    if (!value.isArray())
        return false;
    for (auto& item : value.aitems())
        if (!item.isName())
            return false;
    return true;
}

} // namespace

// One walk's memory: `walked` holds the object and generation of each indirect object seen,
// `steps` counts calls to stop(), and `stopped` latches once a cancel is heard.
struct KeptLayers::Walk {
    ObjGenSet walked;
    size_t steps = 0;
    bool stopped = false;

    // Whether `object` is walked for the first time (a direct object is
    // listed once only).
    bool first(const QPDFObjectHandle& object)
    {
        // A direct object cannot be listed twice by reference, so it always answers true; an
        // indirect one answers true only when its object and generation are inserted for the first
        // time.
        return !object.isIndirect() || walked.insert(object.getObjGen()).second;
    }
    // Whether a stop was asked for.
    bool stop()
    {
        // Once stopped, the walk stays stopped without asking again. Otherwise cancelRequested is
        // asked only at steps 256, 512 and so on, so a walk of 300 entries asks once, at the
        // 256th.
        if (!stopped && ++steps % StopLookEvery == 0)
            stopped = cancelRequested();
        return stopped;
    }
};


// Both None and Damaged count as unread, so a source without any /OCProperties is also copied as
// one.
bool layersCopiedAsOne(QPDF& source) { return readLayers(catalogOf(source)) != LayersRead::Sound; }

QPDFObjectHandle alwaysShownLayer()
{
    // Each call parses a fresh direct dictionary; the caller decides where it lives and whether it
    // becomes indirect.
    return QPDFObjectHandle::parse("<< /Type /OCG /Name (Always shown) >>", "the group shown always");
}

LayersRead readLayers(QPDFObjectHandle catalog, QPDFObjectHandle* properties)
{
    // A missing or null /OCProperties is None, and it is checked before the Damaged checks.
    // `properties` is written only on Sound, so on any other answer the caller's handle is left as
    // it was.
    if (!catalog.isDictionary() || !catalog.hasKey("/OCProperties"))
        return LayersRead::None;
    QPDFObjectHandle value = catalog.getKey("/OCProperties");
    if (value.isNull())
        return LayersRead::None;
    if (!value.isDictionary())
        return LayersRead::Damaged;
    QPDFObjectHandle groups = value.getKey("/OCGs");
    if (!groups.isArray())
        return LayersRead::Damaged;
    // Viewers read no list without its default view: they show every mark
    // of its pages, as if the document had no layers.
    if (!value.getKey("/D").isDictionary())
        return LayersRead::Damaged;
    if (properties)
        *properties = value;
    return LayersRead::Sound;
}

bool KeptLayers::add(QPDFObjectHandle properties, const std::function<int(QPDFObjectHandle group)>& keyOf)
{
    // The source's groups the new document keeps, in the source's order.
    std::vector<std::pair<QPDFObjectHandle, int>> groups;
    ObjGenMap<int> keys;
    // Only indirect dictionaries can be kept, because a group is matched by its object number. A
    // group that keyOf answers 0 for is not kept, and a group listed twice in /OCGs is taken once.
    for (auto& group : properties.getKey("/OCGs").aitems()) {
        if (!group.isIndirect() || !group.isDictionary())
            continue;
        const int key = keyOf(group);
        if (key != 0 && keys.emplace(group.getObjGen(), key).second)
            groups.emplace_back(group, key);
    }
    // When nothing of the source is kept, its configurations are not read and the call answers
    // false.
    if (groups.empty())
        return false;
    bool changed = false;
    for (const auto& [group, key] : groups) {
        // A new key is appended to /OCGs after those of earlier sources; a key kept already keeps
        // its place.
        if (m_kept.insert(key).second) {
            m_groups.items.push_back({key, {}, {}});
            changed = true;
        }
    }
    // Answers the key of an item of any list below, or 0 for a direct object or a group this
    // source did not keep; every caller passes over a 0.
    const auto keyIn = [&](QPDFObjectHandle item) {
        if (!item.isIndirect())
            return 0;
        const auto found = keys.find(item.getObjGen());
        return found == keys.end() ? 0 : found->second;
    };
    // The source's /D always joins the one default configuration. readLayers has checked that /D
    // is a dictionary when `properties` came from it.
    changed |= addConfig(m_default, properties.getKey("/D"), groups, keyIn);
    QPDFObjectHandle configs = properties.getKey("/Configs");
    if (configs.isArray()) {
        int place = 0;
        Walk walk;
        for (auto& config : configs.aitems()) {
            ++place;
            if (!config.isDictionary() || !walk.first(config))
                continue;
            QPDFObjectHandle name = config.getKey("/Name");
            // Alternatives of different sources merge by their /Name as unparsed text. An unnamed
            // one merges by its place: the third entry of /Configs is "#3" whether or not earlier
            // entries were skipped, so the third entries of two sources merge.
            const std::string label = name.isString() ? name.unparseResolved() : "#" + std::to_string(place);
            // When the label is new, its index is the size before the push, so `found->second`
            // names the Config appended next.
            auto [found, added] = m_alternativeOf.emplace(label, m_alternatives.size());
            if (added) {
                m_alternatives.emplace_back();
                // This flag makes addConfig honour /BaseState /Unchanged and makes configText and
                // writeConfig write /BaseState /Unchanged.
                m_alternatives.back().alternative = true;
            }
            changed |= addConfig(m_alternatives[found->second], config, groups, keyIn);
        }
    }
    return changed;
}

bool KeptLayers::addShown(int key)
{
    bool changed = false;
    // A key already kept or stated keeps what it had: one stated off earlier stays in /OFF here.
    if (m_kept.insert(key).second) {
        m_groups.items.push_back({key, {}, {}});
        changed = true;
    }
    // Alternative configurations leave a group they do not state as it is.
    if (m_default.stated.insert(key).second) {
        m_default.on.items.push_back({key, {}, {}});
        changed = true;
    }
    if (m_default.lockedKeys.insert(key).second) {
        m_default.locked.items.push_back({key, {}, {}});
        changed = true;
    }
    return changed;
}

bool KeptLayers::addConfig(Config& config, QPDFObjectHandle source,
                           const std::vector<std::pair<QPDFObjectHandle, int>>& groups,
                           const std::function<int(QPDFObjectHandle)>& keyIn)
{
    // A missing or damaged configuration reads as an empty dictionary: no base state and no lists,
    // so every kept group of the source is stated on.
    if (!source.isDictionary())
        source = QPDFObjectHandle::newDictionary();
    bool changed = false;
    for (const char* key : ConfigWords) {
        // The first source that gave a word keeps it; later sources' values for the same entry are
        // ignored.
        if (config.words.count(key))
            continue;
        QPDFObjectHandle value = source.getKey(key);
        if (isWord(value)) {
            config.words[key] = value.unparseResolved();
            changed = true;
        }
    }
    const auto keysIn = [&](QPDFObjectHandle list) {
        std::unordered_set<int> found;
        if (list.isArray())
            for (auto& item : list.aitems())
                if (const int key = keyIn(item))
                    found.insert(key);
        return found;
    };

    // Every group of the source gets its state as the source gives it: the
    // base state written out, so that groups of sources with other base
    // states keep theirs. An alternative whose base state leaves groups
    // unchanged states only those it lists.
    QPDFObjectHandle base = source.getKey("/BaseState");
    const bool baseOff = base.isName() && base.getName() == "/OFF";
    // /Unchanged is honoured only in an alternative. In the default configuration it falls through
    // to on, the same as /ON or no base state.
    const bool baseUnchanged = config.alternative && base.isName() && base.getName() == "/Unchanged";
    const std::unordered_set<int> on = keysIn(source.getKey("/ON"));
    const std::unordered_set<int> off = keysIn(source.getKey("/OFF"));
    for (const auto& [group, key] : groups) {
        const bool listedOff = off.count(key) > 0;
        const bool listedOn = on.count(key) > 0;
        if (!listedOff && !listedOn && baseUnchanged)
            continue;
        // With base /OFF, a group listed nowhere is off and one listed in /ON is on. A group
        // listed in both /ON and /OFF is off under any base.
        const bool isOff = listedOff || (!listedOn && baseOff);
        // Only the first source to state a group sets its state; later sources leave it where it
        // is.
        if (config.stated.insert(key).second) {
            (isOff ? config.off : config.on).items.push_back({key, {}, {}});
            changed = true;
        }
    }

    // Each array of the order, radio-button set and usage is walked once.
    Walk orderWalk, setsWalk, usagesWalk;
    QPDFObjectHandle order = source.getKey("/Order");
    if (order.isArray() && orderWalk.first(order)) {
        // This source's top-level order items follow those of earlier sources in the
        // configuration's /Order.
        std::vector<Item> items = ordered(config, order, keyIn, 0, changed, orderWalk);
        for (auto& item : items)
            config.order.items.push_back(std::move(item));
    }

    QPDFObjectHandle radio = source.getKey("/RBGroups");
    if (radio.isArray()) {
        for (auto& set : radio.aitems()) {
            if (!set.isArray() || !setsWalk.first(set))
                continue;
            std::vector<int> keys;
            for (auto& item : set.aitems())
                if (const int key = keyIn(item); key != 0 && std::find(keys.begin(), keys.end(), key) == keys.end())
                    keys.push_back(key);
            if (keys.empty() || !config.radioSets.insert(keys).second)
                continue;
            Item array;
            for (int key : keys)
                array.items.push_back({key, {}, {}});
            config.radio.items.push_back(std::move(array));
            changed = true;
        }
    }

    QPDFObjectHandle locked = source.getKey("/Locked");
    if (locked.isArray()) {
        for (auto& item : locked.aitems())
            if (const int key = keyIn(item); key != 0 && config.lockedKeys.insert(key).second) {
                config.locked.items.push_back({key, {}, {}});
                changed = true;
            }
    }

    QPDFObjectHandle usages = source.getKey("/AS");
    if (usages.isArray()) {
        for (auto& usage : usages.aitems()) {
            if (!usage.isDictionary() || !usage.getKey("/OCGs").isArray() || !usagesWalk.first(usage))
                continue;
            QPDFObjectHandle event = usage.getKey("/Event");
            QPDFObjectHandle category = usage.getKey("/Category");
            // A usage is read only with a name /Event and a word /Category; its text is what the
            // merging below compares.
            if (!event.isName() || !isWord(category))
                continue;
            const std::string eventText = event.unparseResolved();
            const std::string categoryText = category.unparseResolved();
            // Usages of different sources merge when their event and category texts are equal. A
            // new Usage is pushed only when its first kept key appears, so one naming no kept
            // group adds nothing.
            auto kept = std::find_if(config.usages.begin(), config.usages.end(), [&](const Usage& known) {
                return known.event == eventText && known.category == categoryText;
            });
            for (auto& item : usage.getKey("/OCGs").aitems()) {
                const int key = keyIn(item);
                if (key == 0)
                    continue;
                if (kept == config.usages.end()) {
                    config.usages.push_back({eventText, categoryText, {}, {}, {}});
                    kept = config.usages.end() - 1;
                }
                if (kept->has.insert(key).second) {
                    kept->groups.items.push_back({key, {}, {}});
                    changed = true;
                }
            }
        }
    }
    return changed;
}

// Builds one level of /Order recursively. `changed` is set when a group is placed, and each group
// keeps only its first place in the configuration, across all sources.
std::vector<KeptLayers::Item> KeptLayers::ordered(Config& config, QPDFObjectHandle order,
                                                  const std::function<int(QPDFObjectHandle)>& keyIn, int depth,
                                                  bool& changed, Walk& walk)
{
    // Every array kept holds a group: a list holds one when it holds a
    // group or an array.
    const auto holdsGroup = [](const std::vector<Item>& items) {
        // A label alone does not count as holding a group; a nested array counts only when it is
        // non-empty, which recursion has already ensured.
        return std::any_of(items.begin(), items.end(),
                           [](const Item& item) { return item.group != 0 || !item.items.empty(); });
    };
    std::vector<Item> out;
    // A group left out whose children follow: they take its place.
    bool leftOut = false;
    for (auto& entry : order.aitems()) {
        // Because the stop latches, a cancel ends this level and every outer level as they next
        // look.
        if (walk.stop())
            break;
        if (entry.isArray()) {
            // An array listed again (by another array or by itself) is
            // passed over, as a group listed again is.
            if (depth >= MaxOrderDepth || !walk.first(entry))
                continue;
            std::vector<Item> children = ordered(config, entry, keyIn, depth + 1, changed, walk);
            if (holdsGroup(children)) {
                // When the preceding group was left out and the children do not open with a label,
                // they are spliced into this level. For example, [A [B C]] with A not kept gives
                // [B C] here, not [[B C]]. front() is safe because holdsGroup proved the list
                // non-empty.
                if (leftOut && children.front().text.empty())
                    out.insert(out.end(), children.begin(), children.end());
                else
                    out.push_back({0, {}, std::move(children)});
            }
            leftOut = false;
        } else if (entry.isString()) {
            // A label, as the first entry of an array names it.
            out.push_back({0, entry.unparseResolved(), {}});
            leftOut = false;
        } else if (entry.isDictionary()) {
            const int key = keyIn(entry);
            // A group is left out when it is not kept by this source or is already ordered in this
            // configuration.
            leftOut = key == 0 || !config.ordered.insert(key).second;
            if (!leftOut) {
                out.push_back({key, {}, {}});
                changed = true;
            }
        }
    }
    // A top level holding only labels is cleared, so no /Order made only of labels is written.
    if (depth == 0 && !holdsGroup(out))
        out.clear();
    return out;
}

// Writes groups through `ref`, labels as their stored unparsed text, and arrays recursively; an
// empty list gives "[ ]".
std::string KeptLayers::listText(const std::vector<Item>& items, const std::function<std::string(int)>& ref)
{
    std::string out = "[";
    for (const Item& item : items) {
        out += ' ';
        if (item.group != 0)
            out += ref(item.group);
        else if (!item.text.empty())
            out += item.text;
        else
            out += listText(item.items, ref);
    }
    return out + " ]";
}

std::string KeptLayers::configText(const Config& config, const std::function<std::string(int)>& ref)
{
    // Words come out in the map's key order, not the source's; empty lists are left out entirely.
    std::string out = "<<";
    for (const auto& [key, value] : config.words)
        out += " " + key + " " + value;
    if (config.alternative)
        out += " /BaseState /Unchanged";
    const std::pair<const char*, const List*> lists[] = {{"/ON", &config.on},         {"/OFF", &config.off},
                                                        {"/Order", &config.order},   {"/RBGroups", &config.radio},
                                                        {"/Locked", &config.locked}};
    for (const auto& [key, list] : lists)
        if (!list->items.empty())
            out += std::string(" ") + key + " " + listText(list->items, ref);
    if (!config.usages.empty()) {
        out += " /AS [";
        for (const Usage& usage : config.usages)
            out += " << /Event " + usage.event + " /Category " + usage.category + " /OCGs "
                   + listText(usage.groups.items, ref) + " >>";
        out += " ]";
    }
    return out + " >>";
}

std::string KeptLayers::text(const std::function<std::string(int key)>& ref) const
{
    std::string out = "<< /OCGs " + listText(m_groups.items, ref) + " /D " + configText(m_default, ref);
    if (!m_alternatives.empty()) {
        out += " /Configs [";
        for (const Config& config : m_alternatives)
            out += ' ' + configText(config, ref);
        out += " ]";
    }
    return out + " >>";
}

QPDFObjectHandle KeptLayers::itemHandle(const Item& item, const std::function<QPDFObjectHandle(int)>& handleOf)
{
    if (item.group != 0)
        return handleOf(item.group);
    // A label is re-parsed from the text unparseResolved gave when it was read.
    if (!item.text.empty())
        return QPDFObjectHandle::parse(item.text, "a kept layer's label");
    QPDFObjectHandle array = QPDFObjectHandle::newArray();
    for (const Item& child : item.items)
        array.appendItem(itemHandle(child, handleOf));
    return array;
}

void KeptLayers::writeList(List& list, QPDFObjectHandle dict, const char* key,
                           const std::function<QPDFObjectHandle(int)>& handleOf)
{
    // Appends only items not yet written, so calling again after nothing was added leaves the
    // document untouched. An empty list never creates its key.
    if (list.written == list.items.size())
        return;
    // The array is made and attached once. Later calls append to the same object, and the
    // dictionary holding it sees the new items.
    if (!list.live.isInitialized()) {
        list.live = QPDFObjectHandle::newArray();
        dict.replaceKey(key, list.live);
    }
    for (; list.written < list.items.size(); ++list.written)
        list.live.appendItem(itemHandle(list.items[list.written], handleOf));
}

void KeptLayers::writeConfig(Config& config, const std::function<QPDFObjectHandle(int)>& handleOf)
{
    for (const auto& [key, value] : config.words)
        if (!config.live.hasKey(key))
            config.live.replaceKey(key, QPDFObjectHandle::parse(value, "a kept layer configuration's entry"));
    if (config.alternative && !config.live.hasKey("/BaseState"))
        config.live.replaceKey("/BaseState", QPDFObjectHandle::newName("/Unchanged"));
    writeList(config.on, config.live, "/ON", handleOf);
    writeList(config.off, config.live, "/OFF", handleOf);
    writeList(config.order, config.live, "/Order", handleOf);
    writeList(config.radio, config.live, "/RBGroups", handleOf);
    writeList(config.locked, config.live, "/Locked", handleOf);
    for (size_t index = 0; index < config.usages.size(); ++index) {
        Usage& usage = config.usages[index];
        // Only usages added since the last write get a new dictionary with /Event and /Category.
        // Every usage, old or new, has its /OCGs continued by writeList.
        if (index >= config.usagesWritten) {
            if (!config.liveUsages.isInitialized()) {
                config.liveUsages = QPDFObjectHandle::newArray();
                config.live.replaceKey("/AS", config.liveUsages);
            }
            usage.live = QPDFObjectHandle::newDictionary();
            usage.live.replaceKey("/Event", QPDFObjectHandle::parse(usage.event, "a usage's event"));
            usage.live.replaceKey("/Category", QPDFObjectHandle::parse(usage.category, "a usage's category"));
            config.liveUsages.appendItem(usage.live);
        }
        writeList(usage.groups, usage.live, "/OCGs", handleOf);
    }
    config.usagesWritten = config.usages.size();
}

void KeptLayers::writeInto(QPDF& document, const std::function<QPDFObjectHandle(int key)>& handleOf)
{
    // The indirect dictionary is made once per KeptLayers, so each later call appends to what the
    // document already holds.
    if (!m_live.isInitialized())
        m_live = document.makeIndirectObject(QPDFObjectHandle::newDictionary());
    QPDFObjectHandle catalog = document.getRoot();
    QPDFObjectHandle present = catalog.getKey("/OCProperties");
    // When the catalog's /OCProperties is anything other than m_live, it is pointed back at
    // m_live, replacing whatever was there.
    if (!present.isIndirect() || present.getObjGen() != m_live.getObjGen())
        catalog.replaceKey("/OCProperties", m_live);
    writeList(m_groups, m_live, "/OCGs", handleOf);
    if (!m_default.live.isInitialized()) {
        m_default.live = QPDFObjectHandle::newDictionary();
        m_live.replaceKey("/D", m_default.live);
    }
    writeConfig(m_default, handleOf);
    for (size_t index = 0; index < m_alternatives.size(); ++index) {
        Config& config = m_alternatives[index];
        // New alternatives get a dictionary appended to /Configs, in the same order as
        // m_alternatives, so the indices stay aligned with the written entries.
        if (index >= m_alternativesWritten) {
            if (!m_liveAlternatives.isInitialized()) {
                m_liveAlternatives = QPDFObjectHandle::newArray();
                m_live.replaceKey("/Configs", m_liveAlternatives);
            }
            config.live = QPDFObjectHandle::newDictionary();
            m_liveAlternatives.appendItem(config.live);
        }
        writeConfig(config, handleOf);
    }
    m_alternativesWritten = m_alternatives.size();
}

} // namespace host::detail
