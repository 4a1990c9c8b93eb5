// Plain value types shared by the engine, the loader and the front ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fe {

struct Vec2 {
  float x = 0, y = 0;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend bool operator==(const Vec3&, const Vec3&) = default;
};

// RGBA, each channel 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

// One drawing primitive of a sprite. Coordinates are in sprite units, origin at
// the sprite's top-left corner, y growing downwards; the sprite is stretched to
// the size of the object that shows it.
struct Shape {
  enum class Kind { Rect, RoundRect, Ellipse, Polygon, Line, Text };
  Kind kind = Kind::Rect;
  Color color;
  float x = 0, y = 0, w = 0, h = 0;  // bounds (Rect, RoundRect, Ellipse, Text)
  float radius = 0;                  // RoundRect corner radius
  float thickness = 1;               // Line width; Polygon/Line points below
  std::vector<Vec2> points;
  std::string text;
  float fontSize = 24;
  enum class Align { Left, Center, Right };
  Align align = Align::Center;
};

// A picture. Sprites are compared by identity (pointer), never by content.
struct Sprite {
  std::string name;
  float w = 0, h = 0;
  std::vector<Shape> shapes;
  // Names for the art's checks, never drawn: a part is a run of shapes that
  // draws one thing a tap area can stand for; a state picture names the part
  // of the picture beneath it that it replaces.
  struct Part {
    std::string name;
    std::size_t first = 0, count = 0;  // shapes[first .. first + count)
  };
  std::vector<Part> parts;
  std::string replaces;  // empty: not a state picture
};

// One synthesized tone of a clip; a clip plays its tones one after another.
struct Tone {
  enum class Wave { Sine, Square, Triangle, Saw, Noise };
  Wave wave = Wave::Sine;
  float freq = 440;     // Hz at the start
  float freqEnd = 0;    // Hz at the end; 0 keeps freq
  float length = 0.1f;  // seconds
  float volume = 0.5f;  // 0..1
  float attack = 0.005f, release = 0.05f;  // seconds
};

struct SoundClip {
  std::string name;
  std::vector<Tone> tones;
  bool loop = false;
};

}  // namespace fe
