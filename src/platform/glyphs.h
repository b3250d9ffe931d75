/*
 * Pairs each glyph name with a font style and a code point at compile time, so that a screen
 * passes a name where IconFont needs both. IconFont::pixmap() picks the font by the style, turns
 * the code point into text and draws it; icon() does this at ratios 1 and 2. The two halves belong
 * together: the same number under another style is looked up in another font. Nothing here loads a
 * font or checks that a glyph exists, so a new entry needs a code point which the font of its
 * style really has.
 */
#pragma once

#include "platform/icon_font.h"

// Every icon-font glyph the application draws, named as the icon catalogues
// name them (Material Symbols in camel case; Font Awesome under solid:: and
// brands::). Screens take their glyphs from here rather than writing code
// points of their own:
//
//     button->setIcon(IconFont::icon(Glyphs::refresh, Theme::darkGrey, 24));
//     IconFont::setGlyph(label, Glyphs::solid::thumbtack, Theme::brandRed, 16);
//
// A glyph the catalogue lacks is added here, in its group and in order.
namespace Glyphs {

using IconFont::Glyph;
using IconFont::Style;

// Material Symbols, outlined.
inline constexpr Glyph accessTime{Style::MaterialOutlined, 0xE192};
// The constants are inline so that all source files including this header share one object for
// each name, and constexpr so that they are ready before any static object is constructed. The
// braces fill Glyph in the order its fields are declared, style and then codePoint; Style is a
// scoped enum, so swapping the two does not compile.
inline constexpr Glyph accountBalanceWallet{Style::MaterialOutlined, 0xE850};
inline constexpr Glyph add{Style::MaterialOutlined, 0xE145};
inline constexpr Glyph addAlert{Style::MaterialOutlined, 0xE003};
inline constexpr Glyph addBusiness{Style::MaterialOutlined, 0xE729};
inline constexpr Glyph addCircle{Style::MaterialOutlined, 0xE147};
// Outline at the end of a name belongs to the glyph's own name and says nothing about the font:
// addCircle (0xE147) and this one (0xE148) both use MaterialOutlined and differ only in the code
// point.
inline constexpr Glyph addCircleOutline{Style::MaterialOutlined, 0xE148};
inline constexpr Glyph addLink{Style::MaterialOutlined, 0xE178};
inline constexpr Glyph addPhotoAlternate{Style::MaterialOutlined, 0xE43E};
inline constexpr Glyph adminPanelSettings{Style::MaterialOutlined, 0xEF3D};
inline constexpr Glyph apartment{Style::MaterialOutlined, 0xEA40};
inline constexpr Glyph archive{Style::MaterialOutlined, 0xE149};
inline constexpr Glyph arrowBack{Style::MaterialOutlined, 0xE5C4};
inline constexpr Glyph arrowDownward{Style::MaterialOutlined, 0xE5DB};
inline constexpr Glyph arrowForward{Style::MaterialOutlined, 0xE5C8};
inline constexpr Glyph arrowForwardIos{Style::MaterialOutlined, 0xE5E1};
inline constexpr Glyph arrowUpward{Style::MaterialOutlined, 0xE5D8};
inline constexpr Glyph article{Style::MaterialOutlined, 0xEF42};
inline constexpr Glyph attachFile{Style::MaterialOutlined, 0xE226};
inline constexpr Glyph badge{Style::MaterialOutlined, 0xEA67};
inline constexpr Glyph balance{Style::MaterialOutlined, 0xEAF6};
inline constexpr Glyph barChart{Style::MaterialOutlined, 0xE26B};
inline constexpr Glyph batteryChargingFull{Style::MaterialOutlined, 0xE1A3};
inline constexpr Glyph beachAccess{Style::MaterialOutlined, 0xEB3E};
inline constexpr Glyph brokenImage{Style::MaterialOutlined, 0xE3AD};
inline constexpr Glyph build{Style::MaterialOutlined, 0xE869};
inline constexpr Glyph business{Style::MaterialOutlined, 0xE0AF};
inline constexpr Glyph cake{Style::MaterialOutlined, 0xE7E9};
inline constexpr Glyph calculate{Style::MaterialOutlined, 0xEA5F};
inline constexpr Glyph calendarMonth{Style::MaterialOutlined, 0xEBCC};
inline constexpr Glyph calendarToday{Style::MaterialOutlined, 0xE935};
inline constexpr Glyph call{Style::MaterialOutlined, 0xE0B0};
inline constexpr Glyph callEnd{Style::MaterialOutlined, 0xE0B1};
inline constexpr Glyph callMissed{Style::MaterialOutlined, 0xE0B4};
inline constexpr Glyph campaign{Style::MaterialOutlined, 0xEF49};
inline constexpr Glyph cancel{Style::MaterialOutlined, 0xE5C9};
inline constexpr Glyph celebration{Style::MaterialOutlined, 0xEA65};
inline constexpr Glyph chair{Style::MaterialOutlined, 0xEFED};
inline constexpr Glyph chat{Style::MaterialOutlined, 0xE0B7};
inline constexpr Glyph chatBubble{Style::MaterialOutlined, 0xE0CA};
inline constexpr Glyph chatBubbleOutline{Style::MaterialOutlined, 0xE0CB};
inline constexpr Glyph check{Style::MaterialOutlined, 0xE5CA};
inline constexpr Glyph checkBox{Style::MaterialOutlined, 0xE834};
// A control that swaps this glyph with checkBox keeps the same font and size, since only the code
// point changes (0xE834 to 0xE835). Moving one of the two to another style would make the control
// change fonts with its state.
inline constexpr Glyph checkBoxOutlineBlank{Style::MaterialOutlined, 0xE835};
inline constexpr Glyph checkCircle{Style::MaterialOutlined, 0xE86C};
inline constexpr Glyph checklist{Style::MaterialOutlined, 0xE6B1};
inline constexpr Glyph chevronLeft{Style::MaterialOutlined, 0xE5CB};
inline constexpr Glyph chevronRight{Style::MaterialOutlined, 0xE5CC};
// Not an alias of close: this is 0xE14C and close is 0xE5CD. Glyph's operator== compares style and
// code point, so code that tests for one does not match the other.
inline constexpr Glyph clear{Style::MaterialOutlined, 0xE14C};
inline constexpr Glyph clearAll{Style::MaterialOutlined, 0xE0B8};
inline constexpr Glyph close{Style::MaterialOutlined, 0xE5CD};
inline constexpr Glyph connectWithoutContact{Style::MaterialOutlined, 0xF223};
inline constexpr Glyph contentCopy{Style::MaterialOutlined, 0xE14D};
inline constexpr Glyph creditCardOff{Style::MaterialOutlined, 0xE4F4};
inline constexpr Glyph darkMode{Style::MaterialOutlined, 0xE51C};
inline constexpr Glyph dateRange{Style::MaterialOutlined, 0xE916};
inline constexpr Glyph deleteForever{Style::MaterialOutlined, 0xE92B};
// The suffix is needed because delete is a C++ keyword and cannot name a variable. The same
// applies to any later glyph whose catalogue name is a keyword. It is sorted under the name it has
// here, between deleteForever and deleteSweep.
inline constexpr Glyph deleteIcon{Style::MaterialOutlined, 0xE872};
inline constexpr Glyph deleteSweep{Style::MaterialOutlined, 0xE16C};
inline constexpr Glyph description{Style::MaterialOutlined, 0xE873};
inline constexpr Glyph domain{Style::MaterialOutlined, 0xE7EE};
inline constexpr Glyph doneAll{Style::MaterialOutlined, 0xE877};
inline constexpr Glyph download{Style::MaterialOutlined, 0xF090};
inline constexpr Glyph dragHandle{Style::MaterialOutlined, 0xE25D};
inline constexpr Glyph edit{Style::MaterialOutlined, 0xE3C9};
inline constexpr Glyph email{Style::MaterialOutlined, 0xE0BE};
// This is the lowest code point in the list and the first of Unicode's private use area; the
// highest is solid::ribbon at 0xF4D6. All of them fit in one UTF-16 unit, so IconFont::text()
// gives a string of length one and no surrogate pair.
inline constexpr Glyph error{Style::MaterialOutlined, 0xE000};
inline constexpr Glyph event{Style::MaterialOutlined, 0xE878};
inline constexpr Glyph eventAvailable{Style::MaterialOutlined, 0xE614};
inline constexpr Glyph exitToApp{Style::MaterialOutlined, 0xE879};
inline constexpr Glyph expandLess{Style::MaterialOutlined, 0xE5CE};
inline constexpr Glyph expandMore{Style::MaterialOutlined, 0xE5CF};
inline constexpr Glyph feedback{Style::MaterialOutlined, 0xE87F};
inline constexpr Glyph filterList{Style::MaterialOutlined, 0xE152};
inline constexpr Glyph flag{Style::MaterialOutlined, 0xE153};
inline constexpr Glyph formatBold{Style::MaterialOutlined, 0xE238};
inline constexpr Glyph formatColorText{Style::MaterialOutlined, 0xE23C};
inline constexpr Glyph formatItalic{Style::MaterialOutlined, 0xE23F};
inline constexpr Glyph formatListBulleted{Style::MaterialOutlined, 0xE241};
inline constexpr Glyph formatListNumbered{Style::MaterialOutlined, 0xE242};
inline constexpr Glyph formatQuote{Style::MaterialOutlined, 0xE244};
inline constexpr Glyph formatUnderlined{Style::MaterialOutlined, 0xE249};
inline constexpr Glyph forum{Style::MaterialOutlined, 0xE0BF};
inline constexpr Glyph fullscreen{Style::MaterialOutlined, 0xE5D0};
inline constexpr Glyph fullscreenExit{Style::MaterialOutlined, 0xE5D1};
inline constexpr Glyph gavel{Style::MaterialOutlined, 0xE90E};
inline constexpr Glyph groupAdd{Style::MaterialOutlined, 0xE7F0};
// Close numbers mean nothing across fonts: this is 0xF233 in Material Symbols, while
// brands::whatsapp is 0xF232 in Font Awesome. Copying a code point without its style therefore
// gives an unrelated picture or none.
inline constexpr Glyph groups{Style::MaterialOutlined, 0xF233};
inline constexpr Glyph handyman{Style::MaterialOutlined, 0xF10B};
inline constexpr Glyph headsetMic{Style::MaterialOutlined, 0xE311};
inline constexpr Glyph healing{Style::MaterialOutlined, 0xE3F3};
inline constexpr Glyph healthAndSafety{Style::MaterialOutlined, 0xE1D5};
inline constexpr Glyph hearing{Style::MaterialOutlined, 0xE023};
inline constexpr Glyph help{Style::MaterialOutlined, 0xE887};
inline constexpr Glyph helpOutline{Style::MaterialOutlined, 0xE8FD};
inline constexpr Glyph history{Style::MaterialOutlined, 0xE889};
inline constexpr Glyph home{Style::MaterialOutlined, 0xE88A};
inline constexpr Glyph hourglassEmpty{Style::MaterialOutlined, 0xE88B};
inline constexpr Glyph image{Style::MaterialOutlined, 0xE3F4};
inline constexpr Glyph info{Style::MaterialOutlined, 0xE88E};
inline constexpr Glyph insertChart{Style::MaterialOutlined, 0xE24B};
inline constexpr Glyph insertChartOutlined{Style::MaterialOutlined, 0xF0CC};
inline constexpr Glyph key{Style::MaterialOutlined, 0xE73C};
inline constexpr Glyph keyboardArrowDown{Style::MaterialOutlined, 0xE313};
inline constexpr Glyph keyboardArrowUp{Style::MaterialOutlined, 0xE316};
// The order ignores case, which is why keyOff follows keyboardArrowUp: b comes before o. A plain
// byte-wise sort would put the capital O first and move this line above keyboardArrowDown.
inline constexpr Glyph keyOff{Style::MaterialOutlined, 0xEB84};
inline constexpr Glyph language{Style::MaterialOutlined, 0xE894};
inline constexpr Glyph layersClear{Style::MaterialOutlined, 0xE53C};
inline constexpr Glyph lightbulb{Style::MaterialOutlined, 0xE0F0};
// POSIX has functions called link, pause and send, and glibc has error. The namespace keeps these
// glyphs apart from them, so write Glyphs::link in full; with a using-directive for the whole
// namespace, the bare name becomes ambiguous wherever the system header is included too.
inline constexpr Glyph link{Style::MaterialOutlined, 0xE157};
inline constexpr Glyph lock{Style::MaterialOutlined, 0xE897};
inline constexpr Glyph logout{Style::MaterialOutlined, 0xE9BA};
// Separate from email, which is 0xE0BE; changing one leaves screens that use the other as they
// were.
inline constexpr Glyph mail{Style::MaterialOutlined, 0xE158};
inline constexpr Glyph manageAccounts{Style::MaterialOutlined, 0xF02E};
inline constexpr Glyph medicalInformation{Style::MaterialOutlined, 0xEBED};
inline constexpr Glyph medicalServices{Style::MaterialOutlined, 0xF109};
inline constexpr Glyph mic{Style::MaterialOutlined, 0xE029};
inline constexpr Glyph modelTraining{Style::MaterialOutlined, 0xF0CF};
inline constexpr Glyph monitorHeart{Style::MaterialOutlined, 0xEAA2};
inline constexpr Glyph moreVert{Style::MaterialOutlined, 0xE5D4};
inline constexpr Glyph newspaper{Style::MaterialOutlined, 0xEB81};
inline constexpr Glyph noteAdd{Style::MaterialOutlined, 0xE89C};
inline constexpr Glyph notifications{Style::MaterialOutlined, 0xE7F4};
// The code point of an Off glyph can't be worked out from its partner: notifications to
// notificationsOff goes from 0xE7F4 to 0xE7F6, visibility to visibilityOff from 0xE8F4 to 0xE8F5,
// and search to searchOff from 0xE8B6 to 0xEA76. Each needs its own entry.
inline constexpr Glyph notificationsOff{Style::MaterialOutlined, 0xE7F6};
inline constexpr Glyph openInNew{Style::MaterialOutlined, 0xE89E};
inline constexpr Glyph password{Style::MaterialOutlined, 0xF042};
inline constexpr Glyph pause{Style::MaterialOutlined, 0xE034};
inline constexpr Glyph people{Style::MaterialOutlined, 0xE7FB};
inline constexpr Glyph person{Style::MaterialOutlined, 0xE7FD};
inline constexpr Glyph personAdd{Style::MaterialOutlined, 0xE7FE};
inline constexpr Glyph personOff{Style::MaterialOutlined, 0xE510};
inline constexpr Glyph personOutline{Style::MaterialOutlined, 0xE7FF};
inline constexpr Glyph personPin{Style::MaterialOutlined, 0xE55A};
inline constexpr Glyph personSearch{Style::MaterialOutlined, 0xF106};
inline constexpr Glyph phishing{Style::MaterialOutlined, 0xEAD7};
inline constexpr Glyph phone{Style::MaterialOutlined, 0xE0CD};
inline constexpr Glyph pictureAsPdf{Style::MaterialOutlined, 0xE415};
inline constexpr Glyph pin{Style::MaterialOutlined, 0xF045};
inline constexpr Glyph place{Style::MaterialOutlined, 0xE0C8};
inline constexpr Glyph playArrow{Style::MaterialOutlined, 0xE037};
inline constexpr Glyph playCircle{Style::MaterialOutlined, 0xE1C4};
inline constexpr Glyph playlistAdd{Style::MaterialOutlined, 0xE03B};
inline constexpr Glyph priceChange{Style::MaterialOutlined, 0xF04A};
inline constexpr Glyph print{Style::MaterialOutlined, 0xE8AD};
inline constexpr Glyph pushPin{Style::MaterialOutlined, 0xF10D};
inline constexpr Glyph rateReview{Style::MaterialOutlined, 0xE560};
inline constexpr Glyph receipt{Style::MaterialOutlined, 0xE8B0};
inline constexpr Glyph receiptLong{Style::MaterialOutlined, 0xEF6E};
// IconFont::pixmap() puts both numbers into its cache key: the style as 0, the first in the enum,
// and 0xE5D5 as decimal 58837. Colour, size and ratio follow, so the 1x and 2x pictures of one
// icon are two cache entries.
inline constexpr Glyph refresh{Style::MaterialOutlined, 0xE5D5};
inline constexpr Glyph removeCircle{Style::MaterialOutlined, 0xE15C};
inline constexpr Glyph rotateRight{Style::MaterialOutlined, 0xE41A};
inline constexpr Glyph ruleFolder{Style::MaterialOutlined, 0xF1C9};
inline constexpr Glyph save{Style::MaterialOutlined, 0xE161};
inline constexpr Glyph savings{Style::MaterialOutlined, 0xE2EB};
inline constexpr Glyph schedule{Style::MaterialOutlined, 0xE8B5};
inline constexpr Glyph school{Style::MaterialOutlined, 0xE80C};
inline constexpr Glyph search{Style::MaterialOutlined, 0xE8B6};
inline constexpr Glyph searchOff{Style::MaterialOutlined, 0xEA76};
inline constexpr Glyph security{Style::MaterialOutlined, 0xE32A};
inline constexpr Glyph selfImprovement{Style::MaterialOutlined, 0xEA78};
inline constexpr Glyph send{Style::MaterialOutlined, 0xE163};
inline constexpr Glyph sentimentSatisfied{Style::MaterialOutlined, 0xE813};
inline constexpr Glyph settings{Style::MaterialOutlined, 0xE8B8};
inline constexpr Glyph shield{Style::MaterialOutlined, 0xE9E0};
inline constexpr Glyph slideshow{Style::MaterialOutlined, 0xE41B};
inline constexpr Glyph star{Style::MaterialOutlined, 0xE838};
inline constexpr Glyph strikethroughS{Style::MaterialOutlined, 0xE257};
// Differs from the type Style only in its first letter. Inside this namespace the lower-case name
// is the glyph and the capital one is the enum that the entries take their font from.
inline constexpr Glyph style{Style::MaterialOutlined, 0xE41D};
inline constexpr Glyph supportAgent{Style::MaterialOutlined, 0xF0E2};
inline constexpr Glyph swapHoriz{Style::MaterialOutlined, 0xE8D4};
inline constexpr Glyph systemUpdate{Style::MaterialOutlined, 0xE62A};
inline constexpr Glyph tableChart{Style::MaterialOutlined, 0xE265};
inline constexpr Glyph textFields{Style::MaterialOutlined, 0xE262};
inline constexpr Glyph timer{Style::MaterialOutlined, 0xE425};
inline constexpr Glyph title{Style::MaterialOutlined, 0xE264};
inline constexpr Glyph trendingUp{Style::MaterialOutlined, 0xE8E5};
inline constexpr Glyph unarchive{Style::MaterialOutlined, 0xE169};
inline constexpr Glyph undo{Style::MaterialOutlined, 0xE166};
inline constexpr Glyph upload{Style::MaterialOutlined, 0xF09B};
inline constexpr Glyph uploadFile{Style::MaterialOutlined, 0xE9FC};
inline constexpr Glyph viewCarousel{Style::MaterialOutlined, 0xE8EB};
inline constexpr Glyph viewKanban{Style::MaterialOutlined, 0xEB7F};
inline constexpr Glyph viewList{Style::MaterialOutlined, 0xE8EF};
inline constexpr Glyph visibility{Style::MaterialOutlined, 0xE8F4};
inline constexpr Glyph visibilityOff{Style::MaterialOutlined, 0xE8F5};
inline constexpr Glyph warning{Style::MaterialOutlined, 0xE002};
inline constexpr Glyph waterDrop{Style::MaterialOutlined, 0xE798};
inline constexpr Glyph wifiPassword{Style::MaterialOutlined, 0xEB6B};
inline constexpr Glyph zoomIn{Style::MaterialOutlined, 0xE8FF};
inline constexpr Glyph zoomOut{Style::MaterialOutlined, 0xE900};

// Material Symbols, rounded.
namespace rounded {
// The nested namespace leaves room for the same glyph name in two styles, as rounded::acUnit would
// not clash with an outlined acUnit. Glyph and Style are found through the enclosing namespace, so
// they need no using-declarations here.
inline constexpr Glyph acUnit{Style::MaterialRounded, 0xEB3B};
inline constexpr Glyph arrowDropDown{Style::MaterialRounded, 0xE5C5};
// Its number follows that of the outlined eventAvailable (0xE614), but the two come from different
// fonts, so side by side they show two drawing styles.
inline constexpr Glyph eventBusy{Style::MaterialRounded, 0xE615};
} // namespace rounded

// Font Awesome, solid.
namespace solid {
// For this style IconFont::font() also sets the weight to Black, because the solid glyphs live in
// the heaviest face. Code that builds a QFont from the family name alone misses that step; take
// the font from IconFont::font().
inline constexpr Glyph circleCheck{Style::FontAwesomeSolid, 0xF058};
inline constexpr Glyph ribbon{Style::FontAwesomeSolid, 0xF4D6};
inline constexpr Glyph thumbtack{Style::FontAwesomeSolid, 0xF08D};
} // namespace solid

// Font Awesome, brands.
namespace brands {
// Brand marks have a font file and family of their own, and font() sets no special weight for
// them. Under FontAwesomeSolid these code points would be looked up in the wrong font, and
// NoFontMerging stops Qt from fetching the picture from another one.
inline constexpr Glyph instagram{Style::FontAwesomeBrands, 0xF16D};
inline constexpr Glyph whatsapp{Style::FontAwesomeBrands, 0xF232};
} // namespace brands

} // namespace Glyphs
