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
// The music plays while this object is shown, from the clip of the same name.
inline constexpr std::string_view kMusicName = "BGM";
inline constexpr std::string_view kTitleScene = "TitleScene";
inline constexpr std::string_view kGameScene = "GameScene";

// The object named kBackButtonName, else the first one whose button calls
// MoveManager.PushButtonBack; nullptr when the scene has neither.
const GameObject* findBackButton(const Engine& engine);

// Screen point (reference coordinates) at the centre of the back button, or
// none while it is hidden (a tap there would press what lies below). The
// caller taps it like a touch, so whatever covers the button takes the tap.
std::optional<Vec2> backButtonTapPoint(const Engine& engine);

// Buttons a tap could reach: shown, on screen, and the topmost hit at their
// own centre. Fills out (cleared first) in scene order.
void reachableButtons(const Engine& engine, std::vector<const GameObject*>& out);

// The clip to loop now: the scene's clip kMusicName while the object kMusicName
// is shown and sound is on; nullptr otherwise.
const SoundClip* musicToPlay(const Engine& engine, const SceneSource& scenes, bool muted);

// "TitleScene" when the data has it, else "GameScene", else empty.
std::string_view startScene(const SceneSource& scenes);

}  // namespace fe::sdl
