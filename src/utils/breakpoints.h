#pragma once

// Width thresholds in logical pixels of the window, and the rules that read
// them. Widgets ask with their window's width (Responsive::isMobile(widget)).
namespace Breakpoints {

inline constexpr int wide = 1100;       // wide arrangement from here on
inline constexpr int mobile = 850;      // mobile arrangement below this
inline constexpr int compact = 600;     // dashboard: navigation at the bottom below this
inline constexpr int fullText = 1400;   // theme: text at full size from here on

constexpr bool isMobile(int windowWidth) { return windowWidth < mobile; }
constexpr bool isWide(int windowWidth) { return windowWidth >= wide; }

} // namespace Breakpoints
