// Fonts and stock objects; DeleteObject and GetObjectA for every GDI object.
#include <cstring>

#include "platform/gdi/font_face.h"
#include "platform/gdi/gdi_api.h"
#include "platform/gdi/gdi_objects.h"

namespace gdi {
namespace {

// Builds the LOGFONTA for a stock font index. ANSI_FIXED_FONT gets a normal-weight, fixed-pitch
// modern face. Every other index, SYSTEM_FONT included, gets a bold variable-pitch face. Both are
// 16 units high and use the ANSI character set.
LOGFONTA StockFontDescription(int index) {
    LOGFONTA lf{};
    lf.lfHeight = 16;
    lf.lfCharSet = ANSI_CHARSET;
    if (index == ANSI_FIXED_FONT) {
        lf.lfWeight = FW_NORMAL;
        lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        std::strcpy(lf.lfFaceName, "Courier");
    } else {
        lf.lfWeight = FW_BOLD;
        lf.lfPitchAndFamily = VARIABLE_PITCH;
        std::strcpy(lf.lfFaceName, "System");
    }
    return lf;
}

// One lazily filled slot per stock object. It keeps the handle the object was registered under, so
// repeated requests return the same handle.
struct StockEntry {
    std::shared_ptr<GdiObject> object;
    void* handle = nullptr;
};

StockEntry* FindStock(int index) {
    // The slots are static, so each stock object is created at most once and lives for the whole
    // program. An index outside these four yields null, which is how unsupported indices are
    // refused.
    static StockEntry brushes[2], fonts[2];
    switch (index) {
    case WHITE_BRUSH: return &brushes[0];
    case BLACK_BRUSH: return &brushes[1];
    case ANSI_FIXED_FONT: return &fonts[0];
    case SYSTEM_FONT: return &fonts[1];
    default: return nullptr;
    }
}

// Called only with an index FindStock accepted, so anything that is not one of the two brushes is
// one of the two fonts. The font's face is left unset here.
std::shared_ptr<GdiObject> MakeStock(int index) {
    if (index == WHITE_BRUSH) return std::make_shared<BrushObject>(RGB(255, 255, 255));
    if (index == BLACK_BRUSH) return std::make_shared<BrushObject>(RGB(0, 0, 0));
    auto font = std::make_shared<FontObject>();
    font->logFont = StockFontDescription(index);
    return font;
}

}  // namespace

std::shared_ptr<GdiObject> StockObject(int index) {
    StockEntry* entry = FindStock(index);
    if (!entry) return nullptr;
    // The first request creates, marks and registers the object, and later requests return the
    // same one. The stock flag is set before the handle exists, so DeleteObject on that handle
    // reports success without removing it.
    if (!entry->object) {
        entry->object = MakeStock(index);
        entry->object->stock = true;
        entry->handle = RegisterObject(entry->object);
    }
    return entry->object;
}

void* StockHandle(int index) {
    // StockObject runs first so the slot is filled and registered before its handle is read.
    // FindStock cannot be null here, because StockObject returns non-null only for a known index.
    return StockObject(index) ? FindStock(index)->handle : nullptr;
}

}  // namespace gdi

using namespace gdi;

HGDIOBJ GetStockObject(int object) { return StockHandle(object); }

HFONT CreateFontIndirectA(const LOGFONTA* logFont) {
    if (!logFont) return nullptr;
    auto font = std::make_shared<FontObject>();
    font->logFont = *logFont;
    // The description is copied, and its last name byte is forced to zero, so the face name is
    // bounded even if the caller filled all LF_FACESIZE bytes.
    font->logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
    font->face = FontFace::Realise(font->logFont);
    // When no face can be realised, nothing is registered and the new object is dropped.
    if (!font->face) return nullptr;
    return static_cast<HFONT>(RegisterObject(std::move(font)));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
    // The struct starts zeroed. The three style flags become exactly 0 or 1, and each byte field
    // keeps only the low 8 bits of its argument.
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfUnderline = underline ? 1 : 0;
    lf.lfStrikeOut = strikeOut ? 1 : 0;
    lf.lfCharSet = (BYTE)charSet;
    lf.lfOutPrecision = (BYTE)outPrecision;
    lf.lfClipPrecision = (BYTE)clipPrecision;
    lf.lfQuality = (BYTE)quality;
    lf.lfPitchAndFamily = (BYTE)pitchAndFamily;
    // At most LF_FACESIZE - 1 bytes are copied into the zeroed array, so the name stays
    // terminated. A null face name leaves it empty.
    if (faceName) std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

// Only fonts answer. Any other kind, or an unknown handle, gives 0. A null buffer asks for the
// needed size. Otherwise the smaller of size and sizeof(LOGFONTA) is copied, so a 20-byte buffer
// gets the first 20 bytes and the call returns 20.
int GetObjectA(HGDIOBJ object, int size, LPVOID buffer) {
    auto font = LookupAs<FontObject>(object, ObjectKind::Font);
    if (!font) return 0;
    if (!buffer) return (int)sizeof(LOGFONTA);
    if (size <= 0) return 0;
    int copied = size < (int)sizeof(LOGFONTA) ? size : (int)sizeof(LOGFONTA);
    std::memcpy(buffer, &font->logFont, (size_t)copied);
    return copied;
}

BOOL DeleteObject(HGDIOBJ object) {
    std::shared_ptr<GdiObject> found = LookupObject(object);
    // Unknown handles and device contexts are refused.
    if (!found || found->kind == ObjectKind::DeviceContext) return FALSE;
    // Stock objects report success but stay in the table.
    if (found->stock) return TRUE;
    // A context that still holds the object keeps it alive until it lets go.
    return UnregisterObject(object) ? TRUE : FALSE;
}
