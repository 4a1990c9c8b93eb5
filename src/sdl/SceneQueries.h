// What the front end looks up in the running scene: the back button for the
// keyboard, the buttons a tap could reach, the music to loop, the first scene.
// Read-only: nothing here changes game state.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/Engine.h"

namespace fe::sdl {

inline constexpr std::string_view kBackButtonName = "BackButton";
// Without an object of that name, the back button is the one bound to this.
inline constexpr std::string_view kBackHandlerObject = "MoveManager";
inline constexpr std::string_view kBackHandler = "PushButtonBack";
// The menu button is the one bound to this (the gamepad's Start taps it).
inline constexpr std::string_view kMenuHandler = "AAAAMenu_open";
// The menu's music switch: this handler flips it, this field is 1 while off.
inline constexpr std::string_view kMusicSwitchHandler = "AAAABGM_ONOFF";
inline constexpr std::string_view kMusicOffField = "BGMOFF_In";
// The music plays while this object is shown, from the clip of the same name.
inline constexpr std::string_view kMusicName = "BGM";
inline constexpr std::string_view kTitleScene = "TitleScene";
inline constexpr std::string_view kGameScene = "GameScene";

// The object named kBackButtonName, else the first one whose button calls
// MoveManager.PushButtonBack; nullptr when the scene has neither.
const GameObject* findBackButton(const Engine& engine);

// The first object whose button calls MoveManager's handler; nullptr when none.
const GameObject* findButtonBoundTo(const Engine& engine, std::string_view handler);

// Screen point (reference coordinates) at the centre of the back button, or
// none while it is hidden (a tap there would press what lies below). The
// caller taps it like a touch, so whatever covers the button takes the tap.
std::optional<Vec2> backButtonTapPoint(const Engine& engine);
// The same for the menu button.
std::optional<Vec2> menuButtonTapPoint(const Engine& engine);
// Whether the object is the back or the menu button (the bar's, not a view's).
bool isBarButton(const GameObject& object);

// Whether the scene's music switch is off; none when the scene has no switch.
std::optional<bool> musicSwitchOff(const Engine& engine);
// The object holding the switch (it is made anew with each scene load).
ObjectRef musicSwitchOwner(const Engine& engine);
// Flips the scene's music switch as its button does (no sound, no tap).
void flipMusicSwitch(Engine& engine);

// Buttons a tap could reach: shown, on screen, and the topmost hit at their
// own centre. Fills out (cleared first) in scene order.
void reachableButtons(const Engine& engine, std::vector<const GameObject*>& out);

// The clip to loop now: the scene's clip kMusicName while the object kMusicName
// is shown and sound is on; nullptr otherwise.
const SoundClip* musicToPlay(const Engine& engine, const SceneSource& scenes, bool muted);

// "TitleScene" when the data has it, else "GameScene", else empty.
std::string_view startScene(const SceneSource& scenes);

}  // namespace fe::sdl
