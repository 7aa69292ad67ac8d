// The shared test scene.
#include "tests/engine_sdl/SdlTestScene.h"

#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace gk::test {

using namespace engine;

namespace {

// Fills a scene with lit models, a sprite and a canvas, then works out where on the screen each of
// them can be sampled. Build must run first, because Measure looks up the camera, label and bar by
// the names given there and uses the results directly. The world points in Measure repeat
// positions from Build, so moving a model means changing both. Model is the shared helper for the
// mesh objects and gives each its own material.
MeshRenderer& Model(Scene& scene, const char* name, std::shared_ptr<Mesh> mesh, glm::vec3 position, glm::vec3 color,
                    bool outline) {
    GameObject& o = scene.CreateObject(name);
    o.transform().SetPosition(position);
    o.AddComponent<MeshFilter>(std::move(mesh));
    auto& r = o.AddComponent<MeshRenderer>();
    auto material = std::make_shared<Material>("Toon/Opaque", name);
    material->SetColor("_Color", glm::vec4(color, 1.0f));
    // Without an outline these values are left unset, as for the ground.
    if (outline) {
        material->SetFloat("_outlineThickness", 0.04f);
        material->SetColor("_outlineColor", glm::vec4(0.12f, 0.08f, 0.1f, 1.0f));
    }
    r.SetSharedMaterial(material);
    return r;
}

}  // namespace

void SdlTestScene::Build(Scene& scene) {
    // These are set for shaders as a whole, not on the scene or one material.
    Shader::SetGlobalColor("_SkyColor", {0.45f, 0.7f, 0.95f, 1.0f});
    Shader::SetGlobalColor("_HorizonColor", {0.85f, 0.93f, 0.98f, 1.0f});
    Shader::SetGlobalColor("_GroundColor", {0.45f, 0.62f, 0.38f, 1.0f});

    GameObject& cam = scene.CreateObject("Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0.0f, 9.0f, -11.0f});
    // Tilted 35 degrees down from height 9 at z = -11, the camera's axis meets the ground near z =
    // 1.9, about the middle of the ground slab.
    cam.transform().SetRotation(glm::angleAxis(glm::radians(35.0f), glm::vec3(1, 0, 0)));
    Camera& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = 50.0f;

    // A slab 0.2 thick centred at -0.1 has its top at height 0. The red box, 2 high and centred at
    // 1, therefore stands on it.
    Model(scene, "Ground", Mesh::Primitive(PrimitiveShape::Box), {0.0f, -0.1f, 2.0f}, {0.55f, 0.72f, 0.42f}, false)
        .transform()
        .SetLocalScale({12.0f, 0.2f, 18.0f});
    Model(scene, "RedBox", Mesh::Primitive(PrimitiveShape::Box), {-3.0f, 1.0f, 0.0f}, RED, true)
        .transform()
        .SetLocalScale(glm::vec3(2.0f));
    Model(scene, "BlueSphere", Mesh::Primitive(PrimitiveShape::Sphere), {3.0f, 1.2f, 0.0f}, BLUE, true)
        .transform()
        .SetLocalScale(glm::vec3(2.4f));
    // The three parts form one mesh, drawn by one renderer with one material. Part positions are
    // relative to the figure, and the model's scale of 1.3 applies to all of them.
    auto figure = std::make_shared<Mesh>("Figure");
    figure->AddPart(PrimitiveShape::Capsule, {0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    figure->AddPart(PrimitiveShape::Sphere, {0.0f, 2.4f, 0.0f}, glm::vec3(0.9f), {1.0f, 0.9f, 0.75f, 1.0f});
    figure->AddPart(PrimitiveShape::Box, {0.7f, 1.2f, -0.2f}, {0.25f, 1.4f, 0.25f}, {0.6f, 0.6f, 0.65f, 1.0f});
    Model(scene, "YellowFigure", figure, {0.0f, 0.0f, 4.0f}, YELLOW, true).transform().SetLocalScale(glm::vec3(1.3f));

    GameObject& heart = scene.CreateObject("Heart");
    heart.transform().SetPosition({0.0f, 3.0f, -2.0f});
    // The same tilt as the camera's, so the flat sprite faces the view squarely.
    heart.transform().SetRotation(glm::angleAxis(glm::radians(35.0f), glm::vec3(1, 0, 0)));
    auto& sprite = heart.AddComponent<SpriteRenderer>();
    sprite.sprite = "heart";
    sprite.size = {1.6f, 1.6f};

    GameObject& canvasObject = CreateUiObject(scene, "Canvas");
    canvasObject.AddComponent<Canvas>();

    GameObject& labelObject = CreateUiObject(scene, "Label", &canvasObject.transform());
    RectTransform& labelRect = *GetRectTransform(labelObject);
    // Anchors and pivot are at the top centre, so -80 puts the label's top edge 80 units below the
    // top of the canvas.
    labelRect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    labelRect.SetPivot({0.5f, 1.0f});
    labelRect.SetAnchoredPosition({0.0f, -80.0f});
    labelRect.SetSizeDelta({900.0f, 120.0f});
    Text& text = labelObject.AddComponent<Text>();
    text.SetText("Wave 3 · 1250");
    text.SetFontSize(72);
    text.SetBold(true);
    text.SetAlignment(TextAnchor::MiddleCenter);
    // The label check looks for this colour, so the two have to change together.
    text.SetColor({0.1f, 0.1f, 0.15f, 1.0f});

    GameObject& back = CreateUiObject(scene, "BarBack", &canvasObject.transform());
    RectTransform& backRect = *GetRectTransform(back);
    // Anchored to the bottom centre, so the bar stays centred whatever the canvas width.
    backRect.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    backRect.SetAnchoredPosition({0.0f, 200.0f});
    backRect.SetSizeDelta({800.0f, 90.0f});
    back.AddComponent<Image>().SetColor({0.15f, 0.12f, 0.2f, 1.0f});
    // As a child stretched over the back, the fill takes its size from it and is drawn on top. The
    // part beyond the fill amount leaves the back's colour showing.
    GameObject& fill = CreateUiObject(scene, "BarFill", &back.transform());
    GetRectTransform(fill)->Stretch();
    Image& fillImage = fill.AddComponent<Image>();
    fillImage.SetColor(glm::vec4(BAR, 1.0f));
    fillImage.SetType(ImageType::Filled);
    fillImage.SetFillMethod(FillMethod::Horizontal);
    fillImage.SetFillAmount(0.5f);
}

void SdlTestScene::Measure(Scene& scene) {
    const Camera& camera = *scene.FindObject("Camera")->GetComponent<Camera>();
    // Layout has to be current before the rectangles are read below, since no frame need have run
    // since the build.
    Canvas::ForceUpdateCanvases();
    // The point lies on the box's front face, z = -1, above its middle. The other model points are
    // likewise shifted towards the camera from the model's centre.
    redBox = glm::vec2(camera.WorldToScreenPoint({-3.0f, 1.6f, -1.0f}));
    blueSphere = glm::vec2(camera.WorldToScreenPoint({3.0f, 1.2f, -1.0f}));
    yellowFigure = glm::vec2(camera.WorldToScreenPoint({0.0f, 1.3f, 3.4f}));
    heartSprite = glm::vec2(camera.WorldToScreenPoint({0.0f, 3.0f, -2.0f}));
    // This is the label's whole box, not just its glyphs, so dark text fills only a small share of
    // it.
    label = GetRectTransform(*scene.FindObject("Label"))->ScreenRect();
    bar = GetRectTransform(*scene.FindObject("BarBack"))->ScreenRect();
}

}  // namespace gk::test
