#pragma once

// Whether the application runs on a phone or tablet. This is a desktop
// application, so it is always false; nothing in the application changes its
// behaviour on it.
inline constexpr bool isRunningOnMobile = false;
