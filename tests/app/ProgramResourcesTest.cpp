// The program's resources are there from the start: the application object registers them, and
// the window layer's own resources stay first.

#include "app/CVelloranApp.h"
#include "platform/ui/ResourceTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::ui::ResourceBundle;
using platform::ui::ResourceTable;
using platform::ui::StringResource;

constexpr UINT kLayerIntegerPrompt = 0xF110;  // the layer's "Please enter an integer."

// Registered while statics are being made, before anything is looked up, as the program's own
// bundle is: an id the layer already has keeps the layer's text.
const StringResource earlyStrings[] = {{kLayerIntegerPrompt, "early"}};
const ResourceBundle earlyBundle{"early bundle", nullptr, 0, nullptr, 0, nullptr, 0, earlyStrings, 1, nullptr, 0, nullptr, 0};
const bool earlyRegistered = (ResourceTable::Register(earlyBundle), true);

TEST(ProgramResources, TheApplicationObjectRegistersThemAfterTheLayersOwn)
{
    ASSERT_TRUE(earlyRegistered);
    EXPECT_EQ(theApp.m_pszAppName, std::string("Trov")) << "the program's application object is made";
    EXPECT_TRUE(ResourceTable::IsRegistered("RegisterProgramResources"));
    EXPECT_TRUE(ResourceTable::IsRegistered("platform::ui::RegisterLayerResources"));
    EXPECT_FALSE(ResourceTable::IsRegistered("no such bundle"));
    const StringResource* prompt = ResourceTable::FindString(kLayerIntegerPrompt);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(std::string(prompt->text), "Please enter an integer.");
}

}  // namespace
