#pragma once

#include "platform/glyphs.h"

// More of the glyph catalogue: the signs of the settings page, the
// information section and the administration screens. Same namespace, so
// they read as Glyphs::darkMode like the rest.
namespace Glyphs {

inline constexpr Glyph addBusiness{Style::MaterialOutlined, 0xE729};
inline constexpr Glyph addCircleOutline{Style::MaterialOutlined, 0xE148};
inline constexpr Glyph addLink{Style::MaterialOutlined, 0xE178};
inline constexpr Glyph apartment{Style::MaterialOutlined, 0xEA40};
inline constexpr Glyph badge{Style::MaterialOutlined, 0xEA67};
inline constexpr Glyph darkMode{Style::MaterialOutlined, 0xE51C};
inline constexpr Glyph keyboardArrowDown{Style::MaterialOutlined, 0xE313};
inline constexpr Glyph language{Style::MaterialOutlined, 0xE894};
inline constexpr Glyph link{Style::MaterialOutlined, 0xE157};
inline constexpr Glyph manageAccounts{Style::MaterialOutlined, 0xF02E};
inline constexpr Glyph people{Style::MaterialOutlined, 0xE7FB};
inline constexpr Glyph phone{Style::MaterialOutlined, 0xE0CD};
inline constexpr Glyph rateReview{Style::MaterialOutlined, 0xE560};

namespace brands {
inline constexpr Glyph whatsapp{Style::FontAwesomeBrands, 0xF232};
} // namespace brands

} // namespace Glyphs
