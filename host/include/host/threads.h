// Article threads and their beads.
//
// A thread is a dictionary in the catalog's /Threads with its first bead
// under /F and its information dictionary under /I. Beads form a ring
// (/N next, /V previous) and each names its thread (/T), its page (/P) and
// its rectangle (/R); a page lists its beads under /B. Every change keeps
// the ring, the thread's /F and the pages' /B in step and sets the
// document's needs-save flag. Walks of rings read from files end when they
// come back to a bead already met.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/cos.h"
#include "host/pd.h"

namespace host {

class PDThread {
public:
    PDThread() = default;
    explicit PDThread(CosObj dict) : m_dict(std::move(dict)) {}
    const CosObj& cosObj() const { return m_dict; }
    bool isNull() const { return m_dict.isNull(); }
    bool operator==(const PDThread& other) const { return m_dict == other.m_dict; }

private:
    CosObj m_dict;
};

class PDBead {
public:
    PDBead() = default;
    explicit PDBead(CosObj dict) : m_dict(std::move(dict)) {}
    const CosObj& cosObj() const { return m_dict; }
    bool isNull() const { return m_dict.isNull(); }
    bool operator==(const PDBead& other) const { return m_dict == other.m_dict; }

private:
    CosObj m_dict;
};

int threadCount(const PDDoc& doc);
// Raises BadParameter for an index out of range.
PDThread threadAt(const PDDoc& doc, int index);
// A dictionary makes a thread; anything else the null thread.
PDThread threadFromCosObj(const CosObj& dict);
bool threadIsValid(const PDThread& thread);
// A new thread at the end of the catalog's /Threads, without beads.
PDThread createThread(const PDDoc& doc);
// Takes the thread out of /Threads and its beads off their pages.
void removeThread(const PDDoc& doc, const PDThread& thread);

// The information dictionary /I (null when missing), and one of its
// entries as UTF-8 text ("Title", "Author", ...).
CosObj threadInfo(const PDThread& thread);
void setThreadInfo(const PDThread& thread, const CosObj& info);
std::string threadInfoText(const PDThread& thread, std::string_view key);
void setThreadInfoText(const PDThread& thread, std::string_view key, std::string_view utf8);

PDBead threadFirstBead(const PDThread& thread);
// Every bead in ring order from the first.
std::vector<PDBead> threadBeads(const PDThread& thread);
PDBead beadNext(const PDBead& bead);
PDBead beadPrev(const PDBead& bead);
PDThread beadThread(const PDBead& bead);
// The bead's page; the null page when /P is not a page of `doc`.
PDPage beadPage(const PDDoc& doc, const PDBead& bead);
ASFixedRect beadRect(const PDBead& bead);

// A new bead on `page` after `after` in the ring (the null bead: at the end
// of the thread).
PDBead addBead(const PDThread& thread, const PDBead& after, const PDPage& page, const ASFixedRect& rect);
// Takes the bead out of its ring and off its page.
void removeBead(const PDBead& bead);

} // namespace host
