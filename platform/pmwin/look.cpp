// The look the window manager's own windows share.
#include "look.h"

namespace tsr::win {

void Edges(HPS hps, const RECTL& r, LONG width, LONG light, LONG dark) {
    RECTL top{r.xLeft, r.yTop - width, r.xRight, r.yTop};
    RECTL left{r.xLeft, r.yBottom, r.xLeft + width, r.yTop};
    RECTL bottom{r.xLeft, r.yBottom, r.xRight, r.yBottom + width};
    RECTL right{r.xRight - width, r.yBottom, r.xRight, r.yTop};
    // The strips overlap at the corners and later fills win: with r from (0, 0) to (10, 10) and
    // width 1, pels (0, 0) and (9, 9) end dark, (0, 9) light.
    WinFillRect(hps, &top, light);
    WinFillRect(hps, &left, light);
    WinFillRect(hps, &bottom, dark);
    WinFillRect(hps, &right, dark);
}

void DottedFrame(HPS hps, const RECTL& r) {
    GpiSetColor(hps, SYSCLR_WINDOWTEXT);
    GpiSetLineType(hps, LINETYPE_DOT);
    POINTL corner{r.xLeft, r.yBottom};
    GpiMove(hps, &corner);
    // GpiBox draws the corner it is given, while a RECTL excludes its right and top: an xRight of
    // 10 ends at pel 9.
    corner = {r.xRight - 1, r.yTop - 1};
    GpiBox(hps, DRO_OUTLINE, &corner, 0, 0);
    // The colour set above stays in hps for the caller's later drawing.
    GpiSetLineType(hps, LINETYPE_DEFAULT);
}

void HalftoneFill(HPS hps, const RECTL& r, LONG colour) {
    AREABUNDLE area{};
    area.lColor = colour;
    area.usMixMode = FM_OVERPAINT;
    // Pels between the pattern's dots keep what was drawn before, so draw the content first.
    area.usBackMixMode = BM_LEAVEALONE;
    area.usSet = LCID_DEFAULT;
    area.usSymbol = PATSYM_HALFTONE;
    GpiSetAttrs(hps, PRIM_AREA, ABB_COLOR | ABB_MIX_MODE | ABB_BACK_MIX_MODE | ABB_SET | ABB_SYMBOL,
                0, &area);
    POINTL corner{r.xLeft, r.yBottom};
    GpiMove(hps, &corner);
    corner = {r.xRight - 1, r.yTop - 1};
    GpiBox(hps, DRO_FILL, &corner, 0, 0);
}

}  // namespace tsr::win
