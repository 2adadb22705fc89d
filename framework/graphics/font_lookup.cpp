/*
 * Turns a face name, style and pitch-and-family byte into the installed font files that can draw
 * it. FindFace answers from a memo and calls Lookup on a miss. Lookup resolves the aliases, and
 * for each family it tries, ListFaces collects the installed faces and ChooseStyle ranks them and
 * fills the choice. An empty file list means "not installed" between these steps; only when every
 * route for the name is exhausted does Lookup throw. The queries share one fontconfig
 * configuration, loaded on first use.
 */
#include "framework/graphics/font_lookup.h"

#include "framework/core/exceptions.h"
#include "framework/graphics/font.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <tuple>

namespace fw {

namespace {

// The system configuration, plus bitmap fonts: the classic raster faces need them and Debian's
// default configuration rejects them.
constexpr const char* AcceptBitmapFonts = R"(<?xml version="1.0"?>
<fontconfig>
  <selectfont><acceptfont><pattern>
    <patelt name="scalable"><bool>false</bool></patelt>
  </pattern></acceptfont></selectfont>
</fontconfig>)";

struct TConfigDeleter {
    void operator()(FcConfig* Config) const { FcConfigDestroy(Config); }
};

FcConfig* Config() {
    // The static is initialised once, on the first call. If loading throws, it stays uninitialised
    // and the next call tries again.
    static const std::unique_ptr<FcConfig, TConfigDeleter> config = [] {
        FcConfig* c = FcInitLoadConfig();
        if (!c) throw EInvalidOperation("Font configuration cannot be loaded");
        // The extra rule has to be in place before the fonts are built, because the accept and
        // reject rules are applied while the font set is being collected.
        FcConfigParseAndLoadFromMemory(c, reinterpret_cast<const FcChar8*>(AcceptBitmapFonts), FcTrue);
        FcConfigBuildFonts(c);
        return std::unique_ptr<FcConfig, TConfigDeleter>(c);
    }();
    return config.get();
}

// Name must be in lower case, since it is compared with the lowered face name. Family is null for
// raster entries, so Raster has to be tested before Family is used.
struct TAlias {
    const char* Name;
    const char* Family;
    bool Raster;
};

constexpr TAlias Aliases[] = {
    {"arial", "Liberation Sans", false},
    {"times new roman", "Liberation Serif", false},
    {"courier new", "Liberation Mono", false},
    {"ms sans serif", nullptr, true},
    {"system", nullptr, true},
};

// Installed bitmap families that can stand for the raster faces, best first.
constexpr const char* RasterFamilies[] = {"Helvetica", "Fixed"};

// One installed face as fontconfig lists it.
struct TCandidate {
    TFaceFile File;
    bool Bold = false;
    bool Italic = false;
    // Weights here are on fontconfig's own scale, where regular is 80 and bold 200, not the 400
    // and 700 of a logical font.
    int Weight = FC_WEIGHT_REGULAR;
    int Width = FC_WIDTH_NORMAL;
    int Coverage = 0;
    bool FixedPitch = false;
    bool TrueType = false;
};

int IntOf(FcPattern* Pattern, const char* Object, int Default) {
    int value = Default;
    // The value is written only on a match, so a property the pattern lacks leaves the default in
    // place.
    FcPatternGetInteger(Pattern, Object, 0, &value);
    return value;
}

std::vector<TCandidate> ListFaces(const std::string& Family, bool Scalable) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(Family.c_str()));
    FcPatternAddBool(pattern, FC_SCALABLE, Scalable ? FcTrue : FcFalse);
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_SPACING,
                                            FC_PIXEL_SIZE, FC_CHARSET, FC_FONTFORMAT, nullptr);
    FcFontSet* set = FcFontList(Config(), pattern, objects);
    std::vector<TCandidate> found;
    // A null set skips the loop and yields an empty list, the same as a family that is not
    // installed.
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        FcChar8* file = nullptr;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
        TCandidate c;
        // The path is copied because the string belongs to the font set, which is destroyed before
        // returning.
        c.File.Path = reinterpret_cast<const char*>(file);
        c.File.Index = IntOf(font, FC_INDEX, 0);
        // Stays 0 for a face that lists no pixel size; otherwise the size is rounded to the
        // nearest whole pixel.
        double pixels = 0;
        if (FcPatternGetDouble(font, FC_PIXEL_SIZE, 0, &pixels) == FcResultMatch)
            c.File.PixelSize = static_cast<int>(pixels + 0.5);
        c.Weight = IntOf(font, FC_WEIGHT, FC_WEIGHT_REGULAR);
        c.Bold = c.Weight >= FC_WEIGHT_DEMIBOLD;
        // Any slant other than roman counts, so oblique faces serve as italic ones.
        c.Italic = IntOf(font, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
        c.Width = IntOf(font, FC_WIDTH, FC_WIDTH_NORMAL);
        // The comparison also takes in character-cell fonts, whose spacing value lies above
        // FC_MONO.
        c.FixedPitch = IntOf(font, FC_SPACING, FC_PROPORTIONAL) >= FC_MONO;
        FcCharSet* charset = nullptr;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) == FcResultMatch)
            c.Coverage = static_cast<int>(FcCharSetCount(charset));
        FcChar8* format = nullptr;
        c.TrueType = FcPatternGetString(font, FC_FONTFORMAT, 0, &format) == FcResultMatch &&
                     std::string(reinterpret_cast<const char*>(format)) == "TrueType";
        found.push_back(std::move(c));
    }
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

// Lower is better. A face with a style that was not asked for is a last resort; one that lacks
// an asked style can be synthesised.
int StylePenalty(const TCandidate& C, bool Bold, bool Italic) {
    // An unwanted style costs ten times as much as a missing one. Asked for bold, a regular face
    // scores 10000 + 120 * 10 = 11200 and a bold italic one 100000, so the regular face wins and
    // is emboldened.
    auto one = [](bool has, bool wanted) { return has == wanted ? 0 : has ? 100000 : 10000; };
    const int weight = Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    return one(C.Bold, Bold) + one(C.Italic, Italic) + std::abs(C.Weight - weight) * 10 +
           std::abs(C.Width - FC_WIDTH_NORMAL);
}

// The faces of the best style: one for a scalable family, one per strike size for a bitmap one
// (the file covering the most characters where several hold the same size).
bool ChooseStyle(std::vector<TCandidate> Faces, bool Bold, bool Italic, TFaceChoice& Choice) {
    if (Faces.empty()) return false;
    // Equal penalties are settled by the larger coverage, negated to sort first, and then by path,
    // so the result does not depend on the order in which fontconfig lists the files.
    std::stable_sort(Faces.begin(), Faces.end(), [&](const TCandidate& A, const TCandidate& B) {
        return std::tuple(StylePenalty(A, Bold, Italic), -A.Coverage, A.File.Path) <
               std::tuple(StylePenalty(B, Bold, Italic), -B.Coverage, B.File.Path);
    });
    const TCandidate& best = Faces.front();
    Choice.Files.clear();
    for (const TCandidate& c : Faces) {
        // Only faces that share the best one's style may contribute strikes; otherwise the look of
        // the text could change from one size to another.
        if (c.Bold != best.Bold || c.Italic != best.Italic || c.Weight != best.Weight) continue;
        const bool sizeTaken = std::any_of(Choice.Files.begin(), Choice.Files.end(), [&](const TFaceFile& f) {
            return f.PixelSize == c.File.PixelSize;
        });
        if (!sizeTaken) Choice.Files.push_back(c.File);
        // Scalable is an input here: the caller sets it before the call. When it is true the loop
        // ends after the best face.
        if (Choice.Scalable) break;
    }
    Choice.FixedPitch = best.FixedPitch;
    Choice.TrueType = best.TrueType;
    Choice.SynthesizeBold = Bold && !best.Bold;
    Choice.SynthesizeItalic = Italic && !best.Italic;
    return true;
}

std::string Lower(const std::string& Text) {
    std::string s = Text;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 may give as plain char.
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

const char* FallbackFamily(Byte PitchAndFamily) {
    // Fixed pitch is tested first and outranks the family bits: 0x11, fixed with FF_ROMAN, gives
    // the Mono face, while 0x12 gives the Serif one.
    if ((PitchAndFamily & 3) == FIXED_PITCH || (PitchAndFamily & 0xF0) == FF_MODERN) return "Liberation Mono";
    if ((PitchAndFamily & 0xF0) == FF_ROMAN) return "Liberation Serif";
    return "Liberation Sans";
}

Byte FamilyBits(const TFaceChoice& Choice, const std::string& Family) {
    if (Choice.FixedPitch) return FF_MODERN;
    // A name holding both words, such as one ending in "Sans Serif", is not a serif face and falls
    // through to FF_SWISS.
    if (Family.find("Serif") != std::string::npos && Family.find("Sans") == std::string::npos)
        return FF_ROMAN;
    return FF_SWISS;
}

TFaceChoice FindScalable(const std::string& Family, bool Bold, bool Italic) {
    TFaceChoice choice;
    // Returning the choice with no files is how callers learn that the family is missing.
    if (!ChooseStyle(ListFaces(Family, true), Bold, Italic, choice)) return choice;
    choice.Family = FamilyBits(choice, Family);
    return choice;
}

TFaceChoice Lookup(const std::string& FaceName, bool Bold, bool Italic, Byte PitchAndFamily) {
    const std::string name = Lower(FaceName);
    const TAlias* alias = nullptr;
    for (const TAlias& a : Aliases)
        if (name == a.Name) alias = &a;

    if (alias && alias->Raster) {
        for (const char* family : RasterFamilies) {
            TFaceChoice choice;
            // Must be set before ChooseStyle, which would otherwise stop at a single strike.
            choice.Scalable = false;
            if (!ChooseStyle(ListFaces(family, false), Bold, Italic, choice)) continue;
            // ChooseStyle took this from the file format; a raster name reports false whatever
            // format its file has.
            choice.TrueType = false;
            choice.Family = choice.FixedPitch ? FF_MODERN : FF_SWISS;
            return choice;
        }
        TFaceChoice standIn = FindRasterStandIn(Bold, Italic);
        if (!standIn.Files.empty()) return standIn;
    } else {
        // An alias that reaches this branch is not a raster one, so its Family is set. The alias
        // replaces the asked name outright.
        TFaceChoice choice = FindScalable(alias ? alias->Family : FaceName, Bold, Italic);
        if (!choice.Files.empty()) return choice;
        choice = FindScalable(FallbackFamily(PitchAndFamily), Bold, Italic);
        if (!choice.Files.empty()) return choice;
    }
    throw EInvalidOperation("No installed font can draw the face \"" + FaceName + "\"");
}

} // namespace

TFaceChoice FindRasterStandIn(bool Bold, bool Italic) {
    TFaceChoice choice = FindScalable("Liberation Sans", Bold, Italic);
    // Scalable stays true, so the caller opens the face as an outline even though it is reported
    // as a raster one.
    choice.TrueType = false;
    return choice;
}

TFaceChoice FindFace(const std::string& FaceName, bool Bold, bool Italic, Byte PitchAndFamily) {
    static std::map<std::tuple<std::string, bool, bool, Byte>, TFaceChoice> found;
    const auto key = std::tuple(Lower(FaceName), Bold, Italic, PitchAndFamily);
    auto it = found.find(key);
    // Lookup runs before anything is inserted, so a failed search leaves no entry and is repeated
    // on the next call.
    if (it == found.end()) it = found.emplace(key, Lookup(FaceName, Bold, Italic, PitchAndFamily)).first;
    return it->second;
}

} // namespace fw
