/*
 * Lets a header hold pointers or references to engine types without including their definitions,
 * which avoids include cycles. Code that creates, derives from or calls into one of them still
 * needs its full header.
 */
#pragma once

// Forward declarations of the engine's types, for headers that only name them.
namespace engine {

class Animator;
class AudioClip;
class AudioSource;
class AudioSystem;
class Behaviour;
class BoxCollider2D;
class Button;
class Camera;
class Canvas;
class CircleCollider2D;
class Clock;
class Collider2D;
class Engine;
class FakeClock;
class FrameInput;
class GameObject;
class Gamepads;
class Image;
class Input;
class InputField;
class PhysicsSystem;
class PhysicsWorld;
class PlatformEventListener;
class Prefab;
class Preferences;
class Random;
class RectTransform;
class RenderSystem;
class Renderer;
class Rigidbody2D;
class SceneManager;
class SdlEventPump;
class SdlTextInput;
class Selectable;
class SpriteRenderSystem;
class SpriteRenderer;
class SystemClock;
class TaskScheduler;
class TemplateRegistry;
class Text;
class TextInputBackend;
class TextRasteriser;
class Toggle;
class TtfTextRasteriser;
class UiDrawSink;
class UiEventBridge;
class UiRenderSink;
class UiSystem;
// The class key should agree with the definition's: MSVC encodes it in mangled names, so a
// mismatch can fail at link time.
struct Bitmap;
struct SpriteFrame;
struct Time;

}  // namespace engine
