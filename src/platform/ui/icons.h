// Icon glyphs a text may hold, as UTF-8: code points of the icon font (Font Awesome 4) that hosts
// merge into their text font. A host without that font leaves such texts out.
#pragma once

#include <array>

namespace sr::icons {

inline constexpr const char* kBolt = "\xef\x83\xa7";        // f0e7: fire rate
inline constexpr const char* kCrosshairs = "\xef\x81\x9b";  // f05b: damage
inline constexpr const char* kArrows = "\xef\x81\xbe";      // f07e: range
inline constexpr const char* kMoney = "\xef\x83\x96";       // f0d6: income
inline constexpr const char* kFemale = "\xef\x86\x82";      // f182: outfit evolution
inline constexpr const char* kVolume = "\xef\x80\xa8";      // f028: sound on
inline constexpr const char* kVolumeOff = "\xef\x80\xa6";   // f026: sound off
inline constexpr const char* kMobile = "\xef\x84\x8b";      // f10b: vibration on
inline constexpr const char* kBellSlash = "\xef\x87\xb6";   // f1f6: vibration off
inline constexpr const char* kHand = "\xef\x89\x9a";        // f25a: drag hint
inline constexpr const char* kLock = "\xef\x80\xa3";        // f023: locked gate
inline constexpr const char* kStar = "\xef\x80\x85";        // f005: fashion
inline constexpr const char* kTrophy = "\xef\x82\x91";      // f091: level complete
inline constexpr const char* kHeart = "\xef\x80\x84";       // f004: revive
inline constexpr const char* kArrowUp = "\xef\x81\xa2";     // f062: a gain
inline constexpr const char* kArrowDown = "\xef\x81\xa3";   // f063: a loss
inline constexpr const char* kMusic = "\xef\x80\x81";       // f001: music
inline constexpr const char* kCheck = "\xef\x80\x8c";       // f00c: affordable, done
inline constexpr const char* kBulb = "\xef\x83\xab";        // f0eb: a hint
inline constexpr const char* kWarning = "\xef\x81\xb1";     // f071: a hazard
inline constexpr const char* kArrowLeft = "\xef\x81\xa0";   // f060: moves sideways
inline constexpr const char* kArrowRight = "\xef\x81\xa1";  // f061: moves sideways

// Every code point above, for hosts that load only the glyphs they need.
inline constexpr std::array<unsigned, 22> kCodePoints{
    0xf0e7, 0xf05b, 0xf07e, 0xf0d6, 0xf182, 0xf028, 0xf026, 0xf10b, 0xf1f6, 0xf25a, 0xf023,
    0xf005, 0xf091, 0xf004, 0xf062, 0xf063, 0xf001, 0xf00c, 0xf0eb, 0xf071, 0xf060, 0xf061};

}  // namespace sr::icons
