#pragma once
// The 3-D part of every frame: the sand floor and the fish seen from one fixed camera that looks
// at the origin, lit by one light, in exponential fog, with animated caustics, optional
// per-pixel lighting shaders, frustum culling and, while the player is protected, an afterimage
// that leaves fading trails. The world moves, not the camera: every draw call brings the world
// transform that carries the player's steering.
//
// A frame is BeginRender, DrawFloor once, DrawInstance per fish and for the player (or
// DrawInstances for them all), EndRender.
// The game writes lightPosition and the player's state (protection, lives) every frame,
// causticShift every update and the four render options from its key commands; everything
// else is the renderer's own.

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "geometry/PixelCoverage.h"
#include "geometry/Plane.h"
#include "geometry/Transform.h"
#include "geometry/Vec3.h"

class ModelInstance;
class OceanFloor;
class ShaderPair;
namespace platform {
class WorkerPool;
}

// How instances send their geometry: 0 immediate mode, 1 vertex arrays, 2 buffer objects.
using RenderMode = int32_t;

class Renderer {
 public:
  static constexpr int CausticImageCount = 32;
  static constexpr int NoPairBound = 2;

  // Sets up depth, lighting, material, fog, filtering, the shaders, the afterimage target of
  // targetWidth x targetHeight pixels (the screen's size) and the caustic images, with the
  // OpenGL context current and the window's projection loaded.
  Renderer(int32_t targetWidth, int32_t targetHeight);
  // Destroys the shader pairs and the afterimage target; the caustic images stay in the cache.
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Puts the eye at eye, looking at the origin with +y up, and derives the six world-space
  // frustum planes from the projection in force now.
  void SetCamera(const Vec3& eye);

  // Fog colour (r, g, b) with alpha 1, which is also the clear colour.
  void SetFogColor(const Vec3& colour);

  // Opens a frame elapsedMs after the last one at tick count nowMs: clears (or, with the
  // afterimage, redirects and fades), loads the light and binds this frame's caustic image on
  // texture unit 1, the images changing with the ticks. Does nothing while a frame is open.
  void BeginRender(uint32_t elapsedMs, uint32_t nowMs);

  // Draws the floor under world; throws std::runtime_error when no frame is open.
  void DrawFloor(const OceanFloor& floor, const Transform& world);

  // Draws instance placed under world unless culling finds it outside the view; throws
  // std::runtime_error when no frame is open.
  void DrawInstance(ModelInstance& instance, const Transform& world);

  // Draws count instances (none named twice) under world, each as DrawInstance would and in
  // their order, with the same pixels; with coverage culling in force their vertices and the
  // triangles to hand over are worked out on several threads first. Throws std::runtime_error
  // when no frame is open.
  void DrawInstances(ModelInstance* const* instances, size_t count, const Transform& world);

  // Closes the frame: unbinds shaders and the caustic image and lays the afterimage over the
  // window. Does nothing when no frame is open.
  void EndRender();

  // Each flips its option and returns its new state, for the game to announce.
  bool ToggleWireframe();
  bool ToggleFrustumCulling();
  bool ToggleShaders();

  // Hands the filters chosen by textureQuality and mipmapQuality, and anisotropyLevel, to every
  // texture now cached and loaded later.
  void ApplyTextureFilter();

  // True when the sphere with this world-space centre and radius is not wholly outside any
  // frustum plane; a sphere exactly touching a plane from outside still counts as inside.
  bool SphereInFrustum(const Vec3& center, float radius) const;

  // Whether anisotropic filtering freezes the named OpenGL renderer (GL_RENDERER; null counts
  // as an unknown one). Mesa's software rasteriser, llvmpipe (seen with Mesa 22.3), can spend
  // seconds on one pixel of a thin triangle seen edge-on, such as a fin, when it samples a
  // texture anisotropically: the whole frame waits for that pixel.
  static bool AnisotropyFreezes(const char* rendererName);

  // Whether the named OpenGL renderer draws on the processor (Mesa's llvmpipe, softpipe or
  // its older software rasteriser; null counts as an unknown one): there each triangle handed
  // over costs the drawing thread its vertex and setup work, whether it covers a pixel or not.
  static bool RasterizesInSoftware(const char* rendererName);

  // The share of a colour the fog leaves at this distance from the eye, 1 at the eye.
  static float FogVisibility(float distance);
  // The distance from the eye at which the fog leaves visibility of a colour (in (0, 1]).
  static float FogDistance(float visibility);

  // True when instance, placed under world, is in sight: its bounding sphere passes the same
  // frustum test DrawInstance culls with (whether culling is on or not), and its centre is near
  // enough to the eye for the fog to leave at least minVisibility of its colour.
  bool InSight(const ModelInstance& instance, const Transform& world, float minVisibility) const;

  // The share of the window that instance, placed under world, covers: its triangles at the
  // nearest whole frame of its animation, projected as the camera draws them and laid on a grid
  // of ShareGridWidth x ShareGridHeight cells (a cell counts when its centre is covered).
  static constexpr int ShareGridWidth = 200;
  static constexpr int ShareGridHeight = 150;
  float ScreenShare(const ModelInstance& instance, const Transform& world) const;

  Vec3 eyePosition;             // world space; the camera looks at the origin
  float viewMatrix[16] = {};    // column-major look-at matrix of eyePosition
  float projectionMatrix[16] = {};  // column-major, the projection in force at SetCamera
  Plane frustumPlanes[6];       // world space: left, right, bottom, top, near, far; unit normals
  float lightPosition[4] = {};  // world space; w = 0 for a direction
  // The player's state as the game hands it over before each frame: the afterimage shows while
  // the player's fish is protected, and a change of lives empties it.
  bool playerProtected = false;
  int32_t playerLives = 0;
  float fogColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  RenderMode renderMode = 1;
  bool wireframe = false;
  int32_t textureQuality = 1;  // 0 nearest texel, 1 bilinear
  int32_t mipmapQuality = 2;   // 0 none, 1 nearest mipmap, 2 linear between mipmaps
  int32_t anisotropyLevel = 8;
  std::unique_ptr<ShaderPair> shaderPairs[2];  // slot 0: the lighting pair or null; slot 1: null
  int32_t boundPair = NoPairBound;             // slot whose programs are bound; 2 = none
  bool shadersEnabled = true;
  // Cells per side of the floor's grid while the programs draw it. One square is all they need;
  // a finer grid draws the same picture at a higher cost (kept settable to show just that).
  int32_t shadedFloorCells = 1;
  bool inFrame = false;
  bool frustumCulling = true;
  // Whether DrawInstance hands over only the triangles that may cover a pixel centre (see
  // PixelCoverage.h), which draws the same pixels: on where the renderer rasterizes in
  // software, and in force only while frustum culling is (switching culling off hands over
  // everything). Wireframe mode draws every triangle, as an outline shows even where a
  // triangle covers no centre.
  bool coverageCulling = false;
  // In the frame drawn last (or being drawn): the triangles of the instances drawn, and how
  // many of them were handed over.
  size_t instanceTriangles = 0;
  size_t handedOverTriangles = 0;
  GLuint causticTextures[CausticImageCount] = {};  // owned by the texture cache; 0 = missing
  int32_t causticFrame = -1;                       // image shown; -1 before the first frame
  uint32_t causticFrameTime = 0;                   // tick count of the last image change
  float causticShift = 0.0f;                       // the vertex program's causticShiftT
  GLuint afterimageFramebuffer = 0;
  GLuint afterimageDepthBuffer = 0;
  GLuint afterimageTexture = 0;
  bool afterimageAvailable = false;
  // The player's lives when the afterimage target was last cleared; unset before the first
  // active frame, so that frame clears it.
  std::optional<int32_t> rememberedLives;

 private:
  void CreateShaderPair();
  void CreateAfterimageTarget();
  void SetUpFixedFunctionState();
  void SetFragmentConstants();
  void LoadCausticImages();
  void DestroyAfterimageTarget();

  bool AfterimageActive() const;
  void BeginAfterimage(uint32_t elapsedMs);
  void FadeAfterimage(uint32_t elapsedMs);
  void EndAfterimage();
  void AdvanceCaustics(uint32_t nowMs);

  void BindShadersIfEnabled();
  void SetShaderTransform(Transform& objectToWorld);
  // Tells the bound pair whether this draw samples a texture: only a texture object other
  // than 0, with texturing on (wireframe turns it off), is sampled.
  void SetShaderTextured(GLuint texture);
  void RequireOpenFrame() const;

  // An instance as it is drawn this frame: its placement under the world and, with coverage
  // culling, where its coordinates land in the window.
  struct PlacedInstance {
    ModelInstance* instance = nullptr;
    Transform composed;
    WindowMapping window;
  };
  // Fills placed for instance under world; false when frustum culling leaves it out.
  bool PlaceInstance(ModelInstance& instance, const Transform& world, PlacedInstance& placed);
  // Hands a placed instance to GL: prepared when PrepareCovering has been run for it.
  void DrawPlaced(PlacedInstance& placed, bool prepared);

  // At most this many threads beside the game's prepare the instances. Three keep ahead of the
  // game's thread handing them over (seven were no faster on 15 processors), and a software
  // renderer's own drawing threads need the rest.
  static constexpr int MostPreparingWorkers = 3;
  std::unique_ptr<platform::WorkerPool> preparers_;  // started on the first frame that needs it
  std::vector<PlacedInstance> placed_;               // DrawInstances's list, kept between frames

  // The afterimage target's size in pixels, the screen's.
  int32_t targetWidth_ = 0;
  int32_t targetHeight_ = 0;
  // Where the frame goes once the afterimage is laid over it: the framebuffer bound when the
  // frame began (the window's in the game).
  GLint windowFramebuffer_ = 0;
  // Whether BeginRender redirected this frame into the afterimage target, so that EndRender
  // undoes exactly what BeginRender did.
  bool afterimageInFrame_ = false;
  // Taken when the frame begins, for coverage culling: the projection and viewport in force,
  // and whether back faces are culled (GL_BACK of counter-clockwise fronts).
  float frameProjection_[16] = {};
  GLint frameViewport_[4] = {};
  bool frameCullsBack_ = false;
  bool frameCoverageCulling_ = false;
};
