/*
 * Checks who owns a material once a renderer edits it, when a material emits light, and which
 * renderers are in the live draw list. SharedMaterial hands out the assigned object as it is,
 * while GetMaterial and Materials first swap in private copies and return those. Edits through the
 * copies therefore show on that renderer and never reach the material other renderers share.
 */
#include "platform/graphics/MeshRenderer.h"
#include "support/EngineFixture.h"

#include <algorithm>

namespace clawline {
namespace {

class RendererMaterialTest : public test::EngineFixture {
protected:
    MeshRenderer& MakeRenderer(const char* name, std::shared_ptr<Material> material) {
        SceneNode& node = GetScene().CreateNode(name);
        return node.AddComponent<MeshRenderer>(Mesh::Builtin(PrimitiveType::Box),
                                               std::move(material));
    }
};

TEST_F(RendererMaterialTest, TintingOneRendererLeavesTheSharedMaterialAndOthersAlone) {
    auto shared = Material::Create(ColorRGBA::White(), "Enemy");
    MeshRenderer& a = MakeRenderer("A", shared);
    MeshRenderer& b = MakeRenderer("B", shared);

    // The first call replaces a's material with a copy, so SharedMaterial returns that copy from
    // here on.
    a.GetMaterial().SetColor(ColorRGBA::Red());
    EXPECT_EQ(shared->Color(), ColorRGBA::White());
    EXPECT_EQ(b.SharedMaterial(), shared);
    EXPECT_NE(a.SharedMaterial(), shared);
    EXPECT_EQ(a.SharedMaterial()->Color(), ColorRGBA::Red());

    // The copy is made once: later calls edit the same copy.
    a.GetMaterial().EnableKeyword("_EMISSION");
    EXPECT_EQ(a.SharedMaterial()->Color(), ColorRGBA::Red());
    EXPECT_TRUE(a.SharedMaterial()->IsKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(shared->IsKeywordEnabled("_EMISSION"));

    // Assigning a shared material again ends the private copy.
    auto other = Material::Create(ColorRGBA::Blue(), "Other");
    a.SetSharedMaterial(other);
    // This call has to copy again. Reusing the earlier copy would lose the new material, and
    // editing in place would turn it green.
    a.GetMaterial().SetColor(ColorRGBA::Green());
    EXPECT_EQ(other->Color(), ColorRGBA::Blue());
}

TEST_F(RendererMaterialTest, RendererWithoutMaterialGetsAPlainWhiteCopy) {
    MeshRenderer& r = MakeRenderer("Bare", nullptr);
    EXPECT_EQ(r.SharedMaterial(), nullptr);
    // With nothing to copy, GetMaterial creates a material and installs it, so the renderer has
    // one afterwards.
    EXPECT_EQ(r.GetMaterial().Color(), ColorRGBA::White());
    EXPECT_NE(r.SharedMaterial(), nullptr);
}

TEST_F(RendererMaterialTest, MaterialListEditsShowAndCanBeHandedBack) {
    auto first = Material::Create(ColorRGBA::White(), "First");
    auto second = Material::Create(ColorRGBA::White(), "Second");
    MeshRenderer& r = MakeRenderer("R", nullptr);
    r.SetSharedMaterials({first, second});

    // Greying out a deactivated enemy: take the list, change the first, hand it back.
    std::vector<std::shared_ptr<Material>> list = r.Materials();
    ASSERT_EQ(list.size(), 2u);
    list[0]->SetColor({0.5f, 0.5f, 0.5f, 1});
    list[0]->SetMainTexture(nullptr);
    list[0]->DisableKeyword("_EMISSION");
    r.SetMaterials(list);
    EXPECT_EQ(r.SharedMaterial()->Color(), (ColorRGBA{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(first->Color(), ColorRGBA::White());
    EXPECT_EQ(second->Color(), ColorRGBA::White());
    // Materials copied every slot, so the second differs from the original although only the first
    // was edited.
    EXPECT_NE(r.SharedMaterials()[1], second);
}

TEST(MaterialTest, PropertiesHaveSensibleDefaultsAndEmissionNeedsItsKeyword) {
    Material m;
    EXPECT_EQ(m.Color(), ColorRGBA::White());
    EXPECT_EQ(m.GetColor("_EmissionColor"), ColorRGBA::Black());
    EXPECT_EQ(m.GetFloat("_Anything"), 0.0f);
    EXPECT_FALSE(m.Emits());

    m.SetColor("_EmissionColor", {0.2f, 0.8f, 1.0f, 1});
    EXPECT_FALSE(m.Emits()) << "a colour alone does not glow without the keyword";
    m.EnableKeyword("_EMISSION");
    // Enabling twice does not count up: the single disable below switches the keyword off.
    m.EnableKeyword("_EMISSION");
    EXPECT_TRUE(m.Emits());
    m.DisableKeyword("_EMISSION");
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));

    m.EnableKeyword("_EMISSION");
    m.SetColor("_EmissionColor", ColorRGBA::Black());
    EXPECT_FALSE(m.Emits()) << "black emission adds nothing";
}

TEST_F(RendererMaterialTest, TheDrawListFollowsActivationAndDestruction) {
    MeshRenderer& r = MakeRenderer("R", nullptr);
    // Looks for the renderer by address. Enabling and activation changes show at once, with no
    // Step between them and the check.
    auto listed = [&] {
        const auto& live = Renderer::Live();
        return std::find(live.begin(), live.end(), &r) != live.end();
    };
    EXPECT_TRUE(listed());
    r.Node().SetActive(false);
    EXPECT_FALSE(listed());
    r.Node().SetActive(true);
    r.SetEnabled(false);
    EXPECT_FALSE(listed());
    r.SetEnabled(true);
    EXPECT_TRUE(listed());

    // Once destroyed, r no longer refers to a live renderer, so the list's size is compared
    // instead of calling listed. The renderer leaves the list by the end of the next Step.
    std::size_t before = Renderer::Live().size();
    GetScene().Destroy(r.Node());
    Step();
    EXPECT_EQ(Renderer::Live().size(), before - 1);
}

} // namespace
} // namespace clawline
