#include "fonts/fallback_faces.h"

#include <fontconfig/fontconfig.h>

#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace host::detail {
namespace {

struct Candidate {
    std::string file;
    int index = 0;
    std::string postScriptName;
    FcCharSet* characters = nullptr; // owned (a copy)
};

// Collections ("ttcf") and single TrueType files; CFF outlines cannot be a
// CIDFontType2.
bool hasTrueTypeOutlines(const std::string& file, int index)
{
    std::ifstream in(file, std::ios::binary);
    char tag[4] = {};
    if (!in.read(tag, 4))
        return false;
    const std::string_view magic(tag, 4);
    if (magic == std::string_view("\0\1\0\0", 4) || magic == "true")
        return true;
    if (magic != "ttcf")
        return false;
    // The face's own table directory says what its outlines are.
    unsigned char header[8] = {};
    in.seekg(12 + 4 * index);
    unsigned char offset[4] = {};
    if (!in.read(reinterpret_cast<char*>(offset), 4))
        return false;
    in.seekg((offset[0] << 24) | (offset[1] << 16) | (offset[2] << 8) | offset[3]);
    if (!in.read(reinterpret_cast<char*>(header), 4))
        return false;
    return std::string_view(reinterpret_cast<char*>(header), 4) == std::string_view("\0\1\0\0", 4);
}

class FaceStore {
public:
    const FallbackFace* faceFor(char32_t character, bool serif)
    {
        std::lock_guard lock(m_mutex);
        auto& cache = m_byCharacter[serif ? 1 : 0];
        if (const auto found = cache.find(character); found != cache.end())
            return found->second;
        const FallbackFace* face = nullptr;
        for (const Candidate& candidate : candidates(serif)) {
            if (FcCharSetHasChar(candidate.characters, character)) {
                face = open(candidate);
                if (face)
                    break;
            }
        }
        cache.emplace(character, face);
        return face;
    }

    const FallbackFace* lastResort(bool serif)
    {
        std::lock_guard lock(m_mutex);
        for (const Candidate& candidate : candidates(serif))
            if (const FallbackFace* face = open(candidate))
                return face;
        return nullptr;
    }

private:
    const std::vector<Candidate>& candidates(bool serif)
    {
        std::vector<Candidate>& list = m_candidates[serif ? 1 : 0];
        if (m_listed[serif ? 1 : 0])
            return list;
        m_listed[serif ? 1 : 0] = true;
        FcInit();
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(serif ? "serif" : "sans-serif"));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultMatch;
        FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
        FcPatternDestroy(pattern);
        if (!set)
            return list;
        for (int i = 0; i < set->nfont; ++i) {
            FcPattern* font = set->fonts[i];
            FcChar8* file = nullptr;
            FcCharSet* characters = nullptr;
            int index = 0;
            FcBool scalable = FcFalse;
            if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file ||
                FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) != FcResultMatch || !characters)
                continue;
            FcPatternGetInteger(font, FC_INDEX, 0, &index);
            if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable)
                continue;
            const std::string path = reinterpret_cast<const char*>(file);
            if (!hasTrueTypeOutlines(path, index))
                continue;
            FcChar8* postScript = nullptr;
            FcPatternGetString(font, FC_POSTSCRIPT_NAME, 0, &postScript);
            list.push_back({path, index, postScript ? reinterpret_cast<const char*>(postScript) : "Fallback",
                            FcCharSetCopy(characters)});
        }
        FcFontSetDestroy(set);
        return list;
    }

    const FallbackFace* open(const Candidate& candidate)
    {
        const auto key = std::make_pair(candidate.file, candidate.index);
        if (const auto found = m_faces.find(key); found != m_faces.end())
            return found->second.get();
        hb_blob_t* blob = hb_blob_create_from_file_or_fail(candidate.file.c_str());
        if (!blob) {
            m_faces.emplace(key, nullptr);
            return nullptr;
        }
        auto face = std::make_unique<FallbackFace>();
        face->file = candidate.file;
        face->index = candidate.index;
        face->postScriptName = candidate.postScriptName;
        face->face = hb_face_create(blob, static_cast<unsigned>(candidate.index));
        hb_blob_destroy(blob);
        face->unitsPerEm = hb_face_get_upem(face->face);
        if (face->unitsPerEm == 0 || hb_face_get_glyph_count(face->face) == 0) {
            hb_face_destroy(face->face);
            m_faces.emplace(key, nullptr);
            return nullptr;
        }
        face->font = hb_font_create(face->face);
        hb_font_set_scale(face->font, static_cast<int>(face->unitsPerEm), static_cast<int>(face->unitsPerEm));
        hb_font_make_immutable(face->font);
        const FallbackFace* opened = face.get();
        m_faces.emplace(key, std::move(face));
        return opened;
    }

    std::mutex m_mutex;
    bool m_listed[2] = {false, false};
    std::vector<Candidate> m_candidates[2];
    std::unordered_map<char32_t, const FallbackFace*> m_byCharacter[2];
    std::map<std::pair<std::string, int>, std::unique_ptr<FallbackFace>> m_faces;
};

FaceStore& store()
{
    static FaceStore* faces = new FaceStore; // lives as long as the process
    return *faces;
}

} // namespace

const FallbackFace* fallbackFaceFor(char32_t character, bool serif) { return store().faceFor(character, serif); }

const FallbackFace* lastResortFace(bool serif) { return store().lastResort(serif); }

bool faceHas(const FallbackFace& face, char32_t character)
{
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(face.font, character, &glyph) && glyph != 0;
}

} // namespace host::detail
