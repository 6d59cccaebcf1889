// The layers (optional content) of documents whose pages are copied into
// new documents. Every new document made from pages of other documents
// (page insertion, page files, pages made into forms of another document)
// keeps the layers those pages use, each shown or hidden as in its source;
// of a source whose list of layers is damaged (or missing, or without its
// default view) it lists the groups the pages use, every one shown, as
// viewers show that source.
#pragma once

#include <string>
#include <string_view>

#include "host/pd.h"

namespace host {

// Whether the document's catalog lists its layers in a form that cannot be
// read (its /OCProperties no dictionary, the groups no array, the default
// view no dictionary): documents made from its pages cannot keep them. An
// entry of a list that is no group is passed over, not damage.
bool layersDamaged(const PDDoc& doc);

// What a run says under its result of a source whose layers are damaged
// (`name`: its file's name as the run shows it).
inline std::string layersNotKeptNote(std::string_view name)
{
    return "The layers of " + std::string(name)
           + " could not be kept: its list of layers is damaged, so every layer of its pages shows.";
}
// The same for `doc`, named by its file's name, when its layers are
// damaged; empty otherwise.
std::string layersNotKeptNote(const PDDoc& doc);

} // namespace host
