// Materials, per-renderer copies, property blocks, global parameters and renderer extents.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/backend/headless/Harness.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// Sets up render objects in a headless engine and checks which value a renderer ends up using.
// Parameters can come from a property block, the material, the shader's defaults or the engine's
// globals, and the Resolve calls search them in that order. Renderers given the same shared
// material see each other's edits until one asks for its own copy through material(). Shaders and
// textures are looked up by name and compared by address, and the last test derives renderer
// bounds from mesh, transform and sprite size. A Harness must exist before objects are created
// here, since they belong to its engine.
MeshRenderer& MakeMeshRenderer(const std::shared_ptr<Material>& material) {
    GameObject& o = CreateGameObject("Model");
    o.AddComponent<MeshFilter>(Mesh::Primitive(PrimitiveShape::Box));
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.SetSharedMaterial(material);
    return r;
}

// Compares each component with float tolerance, so a failure names the component that differs.
void ExpectVec4Eq(const glm::vec4& a, const glm::vec4& b) {
    EXPECT_FLOAT_EQ(a.x, b.x);
    EXPECT_FLOAT_EQ(a.y, b.y);
    EXPECT_FLOAT_EQ(a.z, b.z);
    EXPECT_FLOAT_EQ(a.w, b.w);
}

}  // namespace

TEST(Material, RendererCopyOnFirstUseLeavesTheSharedMaterialAlone) {
    Harness h;
    auto shared = std::make_shared<Material>("Toon/Opaque", "Body");
    shared->SetFloat("_alpha", 1.0f);
    MeshRenderer& a = MakeMeshRenderer(shared);
    MeshRenderer& b = MakeMeshRenderer(shared);

    // Calling material() is what makes the copy, while sharedMaterial() only reads the slot. Code
    // that just inspects a material should use the latter, or the renderer stops following shared
    // edits.
    const std::shared_ptr<Material> own = a.material();
    own->SetFloat("_alpha", 0.25f);
    own->SetRenderQueue(RenderQueue::Transparent);
    own->EnableKeyword("_SURFACE_TYPE_TRANSPARENT");

    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name(), "Body (Instance)");
    EXPECT_EQ(a.material(), own) << "the copy is made once";
    EXPECT_TRUE(a.HasOwnMaterial());
    EXPECT_EQ(a.sharedMaterial(), own) << "the copy takes the slot";
    EXPECT_FLOAT_EQ(shared->GetFloat("_alpha"), 1.0f);
    EXPECT_EQ(shared->renderQueue(), RenderQueue::Geometry);
    EXPECT_FALSE(shared->IsKeywordEnabled("_SURFACE_TYPE_TRANSPARENT"));
    EXPECT_EQ(b.sharedMaterial(), shared);
    EXPECT_FALSE(b.HasOwnMaterial());

    // Editing the shared material shows on every renderer that still shares it, not on copies.
    shared->SetFloat("_exposure", 2.0f);
    const int exposure = Shader::PropertyToID("_exposure");
    EXPECT_FLOAT_EQ(b.ResolveFloat(exposure), 2.0f);
    // The copy was made before _exposure was set and doesn't look back at its source, so the
    // lookup ends at zero.
    EXPECT_FLOAT_EQ(a.ResolveFloat(exposure), 0.0f);
}

TEST(Material, CopyIsIndependentAndCarriesEverything) {
    Harness h;
    Material original("Toon/Opaque", "Original");
    original.SetColor("_tint", {1, 0, 0, 1});
    original.SetTexture("_tex", &Texture::white());
    // Differs from the queue the shader gives, so the copy can't pass by falling back to the
    // shader.
    original.SetRenderQueue(2100);
    // Enabled in reverse order, because keywords() is expected to list them sorted.
    original.EnableKeyword("B");
    original.EnableKeyword("A");
    original.SetOverrideTag("RenderType", "Transparent");

    Material copy(original);
    // Both edits come after the copy. The old tint and the keyword "A" must still be there, which
    // shows that the values were copied and not shared.
    original.SetColor("_tint", {0, 1, 0, 1});
    original.DisableKeyword("A");

    EXPECT_EQ(copy.name(), "Original");
    // The shader is the exception: both materials point to the same one.
    EXPECT_EQ(&copy.shader(), &original.shader());
    ExpectVec4Eq(copy.GetColor("_tint"), {1, 0, 0, 1});
    EXPECT_EQ(copy.GetTexture("_tex"), &Texture::white());
    EXPECT_EQ(copy.renderQueue(), 2100);
    EXPECT_EQ(copy.keywords(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(copy.GetTag("RenderType"), "Transparent");
    // Each material has its own id, which copying must not carry over.
    EXPECT_NE(copy.InstanceId(), original.InstanceId());
}

TEST(Material, QueueTagsAndKeywords) {
    Harness h;
    Material m("Toon/Opaque");
    // No queue was set on the material, so this one comes from the shader.
    EXPECT_EQ(m.renderQueue(), RenderQueue::Geometry);
    EXPECT_EQ(m.GetTag("RenderType"), "Opaque") << "the shader's tag shows through";
    EXPECT_EQ(m.GetTag("Missing", "fallback"), "fallback");

    // The switch a transparent fade makes, and back.
    m.SetOverrideTag("RenderType", "Transparent");
    m.SetRenderQueue(RenderQueue::Transparent);
    m.EnableKeyword("_SURFACE_TYPE_TRANSPARENT");
    // Enabling a keyword twice stores it once, so a single DisableKeyword is enough to clear it.
    m.EnableKeyword("_SURFACE_TYPE_TRANSPARENT");
    EXPECT_TRUE(m.isTransparent());
    EXPECT_EQ(m.GetTag("RenderType"), "Transparent");
    EXPECT_EQ(m.keywords().size(), 1u);

    // An empty value removes the override, and the shader's "Opaque" shows again.
    m.SetOverrideTag("RenderType", "");
    // A queue of -1 isn't stored as a real position: it drops the override and returns to the
    // shader's queue.
    m.SetRenderQueue(-1);
    m.DisableKeyword("_SURFACE_TYPE_TRANSPARENT");
    EXPECT_FALSE(m.isTransparent());
    EXPECT_EQ(m.GetTag("RenderType"), "Opaque");
    EXPECT_TRUE(m.keywords().empty());

    struct Case {
        int queue;
        bool transparent;
    };
    // The boundary lies between 2500 and 2501, and the queue number alone decides. Shader and
    // keywords stay the same in all these cases.
    for (const Case c : {Case{1000, false}, Case{2000, false}, Case{2450, false}, Case{2500, false},
                         Case{2501, true}, Case{3000, true}, Case{4000, true}}) {
        m.SetRenderQueue(c.queue);
        EXPECT_EQ(m.isTransparent(), c.transparent) << "queue " << c.queue;
    }
}

TEST(Material, ParametersByNameAndIdAreTheSame) {
    Harness h;
    // An id stands for a name, so asking again for the same name must give the same number.
    // Callers can look it up once and keep it.
    const int id = Shader::PropertyToID("_Ratio");
    EXPECT_EQ(Shader::PropertyToID("_Ratio"), id);
    EXPECT_NE(Shader::PropertyToID("_Alpha"), id);
    EXPECT_EQ(Shader::PropertyName(id), "_Ratio");

    Material m("Unlit");
    m.SetFloat(id, 0.5f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Ratio"), 0.5f);
    m.SetInt("_ZWrite", 1);
    EXPECT_EQ(m.GetInt("_ZWrite"), 1);
    // Colors and vectors share one set of values, so a name set as one can be read as the other.
    m.SetColor("_Both", {0.1f, 0.2f, 0.3f, 0.4f});
    ExpectVec4Eq(m.GetVector("_Both"), {0.1f, 0.2f, 0.3f, 0.4f});
    // Unset values: the shader's default, else zero.
    ExpectVec4Eq(m.GetColor("_Color"), glm::vec4(1));
    EXPECT_EQ(m.GetTexture("_MainTex"), &Texture::white());
    EXPECT_FLOAT_EQ(m.GetFloat("_NeverSet"), 0.0f);
    // A texture that was never set and has no default reads as null, so callers must check before
    // using it.
    EXPECT_EQ(m.GetTexture("_NeverSet"), nullptr);
}

// Where a drawer's value comes from: property block, material, shader default, global, zero.
TEST(Material, RendererResolvesBlockThenMaterialThenShaderThenGlobal) {
    // Both shaders are defined before the loop and used by every case, each with its own Harness.
    // Only this one has a default for the probe. The plain one is needed for the cases where the
    // shader must not answer.
    Shader& shader = Shader::Define("Test/Resolve");
    const int id = Shader::PropertyToID("_ResolveProbe");
    shader.defaults().SetFloat(id, 3.0f);
    Shader& plain = Shader::Define("Test/ResolvePlain");

    struct Case {
        const char* name;
        bool block, material, shaderDefault, global;
        float expected;
    };
    // Each source holds its own number: block 1, material 2, shader default 3, global 4. The
    // result therefore names the source that won. In "shader and global" both 3 and 4 are present
    // and 3 must come out.
    const Case cases[] = {
        {"all", true, true, true, true, 1.0f},         {"no block", false, true, true, true, 2.0f},
        {"shader and global", false, false, true, true, 3.0f}, {"global only", false, false, false, true, 4.0f},
        {"nothing", false, false, false, false, 0.0f},  {"block only", true, false, false, false, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;  // fresh globals
        auto material = std::make_shared<Material>(c.shaderDefault ? shader : plain);
        if (c.material) material->SetFloat(id, 2.0f);
        if (c.global) Shader::SetGlobalFloat(id, 4.0f);
        MeshRenderer& r = MakeMeshRenderer(material);
        if (c.block) {
            MaterialPropertyBlock block;
            block.SetFloat(id, 1.0f);
            r.SetPropertyBlock(block);
        }
        EXPECT_FLOAT_EQ(r.ResolveFloat(id), c.expected);
    }
}

TEST(Material, PropertyBlockOverridesOneRendererOnly) {
    Harness h;
    auto shared = std::make_shared<Material>("Toon/Transparent");
    shared->SetFloat("_Alpha", 1.0f);
    shared->SetColor("_tint", {1, 1, 1, 1});
    MeshRenderer& a = MakeMeshRenderer(shared);
    MeshRenderer& b = MakeMeshRenderer(shared);

    MaterialPropertyBlock block;
    // Fills the caller's block with the renderer's current overrides, none so far. Reading before
    // changing matters because SetPropertyBlock replaces the whole block, so overrides missing
    // from the new one would be lost.
    a.GetPropertyBlock(block);
    EXPECT_TRUE(block.isEmpty());
    block.SetFloat("_Alpha", 0.3f);
    block.SetFloat("_Ratio", 0.75f);
    block.SetColor("_tint", {1, 0, 0, 1});
    a.SetPropertyBlock(block);
    block.SetFloat("_Alpha", 0.9f);  // the renderer keeps its own copy

    const int alpha = Shader::PropertyToID("_Alpha");
    EXPECT_FLOAT_EQ(a.ResolveFloat(alpha), 0.3f);
    // The material never sets _Ratio. A block can supply a parameter that the material lacks, as
    // well as replace one it has.
    EXPECT_FLOAT_EQ(a.ResolveFloat(Shader::PropertyToID("_Ratio")), 0.75f);
    ExpectVec4Eq(a.ResolveColor(Shader::PropertyToID("_tint")), {1, 0, 0, 1});
    EXPECT_FLOAT_EQ(b.ResolveFloat(alpha), 1.0f);
    EXPECT_FLOAT_EQ(shared->GetFloat(alpha), 1.0f);
    EXPECT_FALSE(a.HasOwnMaterial()) << "a block makes no material copy";

    MaterialPropertyBlock readBack;
    a.GetPropertyBlock(readBack);
    // Gives 0.3 and not 0.9, since the later edit touched only the local block.
    EXPECT_FLOAT_EQ(readBack.GetFloat(alpha), 0.3f);
    // Setting an empty block removes the override altogether, so _Alpha resolves to the material's
    // 1.0 again.
    a.SetPropertyBlock(MaterialPropertyBlock{});
    EXPECT_FALSE(a.HasPropertyBlock());
    EXPECT_FLOAT_EQ(a.ResolveFloat(alpha), 1.0f);
}

TEST(Material, GlobalParametersBelongToTheEngine) {
    {
        // Lives in an inner scope so that its engine is gone before the next Harness starts.
        Harness h;
        Shader::SetGlobalFloat("_FogDensity", 0.2f);
        Shader::SetGlobalColor("_SkyColor", {0.2f, 0.4f, 0.8f, 1});
        Shader::SetGlobalVector(Shader::PropertyToID("_SunDirection"), {0, -1, 0, 0});
        Shader::SetGlobalTexture("_Ramp", &Texture::white());
        // Set by name and read by id, which must reach the same entry.
        EXPECT_FLOAT_EQ(Shader::GetGlobalFloat(Shader::PropertyToID("_FogDensity")), 0.2f);
        ExpectVec4Eq(Shader::GetGlobalColor("_SkyColor"), {0.2f, 0.4f, 0.8f, 1});
        ExpectVec4Eq(Shader::GetGlobalVector("_SunDirection"), {0, -1, 0, 0});
        EXPECT_EQ(Shader::GetGlobalTexture("_Ramp"), &Texture::white());
        Shader::SetGlobalFloat("_FogDensity", 0.5f);
        EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_FogDensity"), 0.5f);
        // Setting _FogDensity twice replaces the entry, and the color, vector and texture aren't
        // counted among the floats.
        EXPECT_EQ(Shader::globals().floats().size(), 1u);
    }
    // The second engine starts without globals, so nothing set in one test can leak into another.
    Harness next;
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_FogDensity"), 0.0f);
    ExpectVec4Eq(Shader::GetGlobalColor("_SkyColor"), glm::vec4(0));
}

TEST(Material, TexturesAreNamedHandles) {
    // Textures need no Harness here: they are found by name outside any engine, so a name used
    // twice means the same texture.
    const Texture& white = Texture::white();
    EXPECT_EQ(white.width(), 1);
    EXPECT_EQ(white.pixels().front(), glm::u8vec4(255, 255, 255, 255));
    EXPECT_EQ(Texture::Find("white"), &white);
    EXPECT_EQ(Texture::Find("TexturesAreNamedHandles/none"), nullptr);

    const Texture& first = Texture::Create("TexturesAreNamedHandles/ramp", 2, 1, {{0, 0, 0, 255}, {255, 0, 0, 255}});
    // Copied by value before the second Create. That call changes the object behind first, so a
    // later reading would already be the new version.
    const uint32_t version = first.version();
    // Replaces the 2x1 pixels with 1x1 in place. References held elsewhere stay valid and see the
    // new size, and the higher version lets them notice the change.
    const Texture& again = Texture::Create("TexturesAreNamedHandles/ramp", 1, 1, {{9, 9, 9, 255}});
    EXPECT_EQ(&again, &first) << "replacing the pixels keeps the handle";
    EXPECT_EQ(first.width(), 1);
    EXPECT_GT(first.version(), version);
    // Without pixel data, Create still gives a usable handle that reports having no pixels.
    EXPECT_FALSE(Texture::Create("TexturesAreNamedHandles/generated").hasPixels());
}

TEST(Renderer, BoundsFollowTheMeshAndTheTransform) {
    Harness h;
    auto model = std::make_shared<Mesh>("Tower");
    // The cylinder primitive is 1 wide and 2 high, so this scale gives x and z from -1 to 1 and y
    // from 0 to 2. The sphere of diameter 1 spans y 2 to 3. Together they make the local box from
    // (-1, 0, -1) to (1, 3, 1).
    model->AddPart(PrimitiveShape::Cylinder, {0, 1, 0}, {2, 1, 2})    // trunk: 2 wide, 2 high, from y 0 to 2
        .AddPart(PrimitiveShape::Sphere, {0, 2.5f, 0}, glm::vec3(1)); // head: up to y 3
    GameObject& o = CreateGameObject("Tower");
    o.transform().SetPosition({10, 0, -4});
    // Scale applies before position. The lower corner becomes (-2, 0, -2) + (10, 0, -4) = (8, 0,
    // -6), and the upper one (2, 6, 2) + (10, 0, -4) = (12, 6, -2).
    o.transform().SetLocalScale(glm::vec3(2));
    o.AddComponent<MeshFilter>(model);
    MeshRenderer& r = o.AddComponent<MeshRenderer>();

    const Bounds local = r.localBounds();
    // The length of the difference checks all three coordinates at once against a small tolerance.
    EXPECT_NEAR(glm::length(local.min() - glm::vec3(-1, 0, -1)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(local.max() - glm::vec3(1, 3, 1)), 0.0f, 1e-5f);
    const Bounds world = r.bounds();
    EXPECT_NEAR(glm::length(world.min() - glm::vec3(8, 0, -6)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(world.max() - glm::vec3(12, 6, -2)), 0.0f, 1e-4f);

    GameObject& s = CreateGameObject("Sprite");
    s.transform().SetPosition({1, 2, 3});
    SpriteRenderer& sprite = s.AddComponent<SpriteRenderer>();
    sprite.size = {4, 2};
    // A sprite is flat, so its box has no depth. Its size comes from the size field and needs no
    // MeshFilter.
    EXPECT_NEAR(glm::length(sprite.bounds().size() - glm::vec3(4, 2, 0)), 0.0f, 1e-5f);
    EXPECT_EQ(sprite.material()->shader().name(), "Sprite") << "a sprite without material gets the sprite shader";
}
