// The sim backend's side panel: there from the width that shows it, its cells kept while
// the window is narrower.
#include <gtest/gtest.h>

#include "platform/sim/sim_backend.h"

namespace platform {
namespace {

TEST(SimSidePanel, IsThereOnlyInAWindowWideEnough) {
    SimBackend sim;
    struct Case {
        int columns;
        bool panel;
    };
    for (const Case& c : {Case{0, false}, Case{80, false}, Case{103, false}, Case{104, true},
                          Case{200, true}}) {
        sim.setSideWidth(c.columns);
        EXPECT_EQ(sim.sidePanel() != nullptr, c.panel) << c.columns;
    }
    SimBackend narrow;
    EXPECT_EQ(narrow.sidePanel(), nullptr);  // 80 columns at first

    sim.setSideWidth(sidePanelWindowWidth);
    sim.sidePanel()->write("DX");
    sim.setSideWidth(80);
    sim.setSideWidth(120);
    ASSERT_NE(sim.sidePanel(), nullptr);
    EXPECT_EQ(sim.sidePanel()->text(1, 1, 2), "DX");
    EXPECT_NE(sim.sidePanel(), &sim.screen());
}

}  // namespace
}  // namespace platform
