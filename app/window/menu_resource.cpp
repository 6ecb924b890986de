/*
 * Builds the main window's menu as a tree of platform::MenuItem values. Each submenu function
 * returns a popup holding command items, separators and further popups, with item texts looked up
 * by command id. MainMenu joins them into the top-level list on its first call, has
 * SetInitialStates walk the whole tree to set check marks and graying, and then keeps the result
 * as a constant that later calls share. The ids tie this tree to code elsewhere that inserts,
 * deletes or enables items by number, so changing one here affects that code too.
 */
#include "app/window/menu_resource.h"

#include <string>
#include <utility>

#include "app/window/command_table.h"

namespace {

using platform::MenuItem;

// The item of a command, with the text of the command's row.
MenuItem Item(int id) {
    // Check mark and graying are left at their defaults here; SetInitialStates fills them in once
    // the tree is complete.
    MenuItem item;
    item.text = CommandText(id);
    item.id = id;
    return item;
}

// Takes both arguments by value and moves them in, so a nested list is not copied again at this
// step. The id is left unset, as a popup stands for no command.
MenuItem Popup(std::string text, std::vector<MenuItem> items) {
    MenuItem popup;
    popup.text = std::move(text);
    popup.popup = std::move(items);
    return popup;
}

// A default item, with no text, id or children, is what stands for a separator.
MenuItem Separator() {
    return MenuItem{};
}

// Items that start with a check mark, and the one that starts grayed.
constexpr int kInitiallyChecked[] = {232, 209, 504, 943, 198, 217, 295,
                                     247, 868, 505, 506, 609, 594, 610};
// UpdateFluorescenceMenu later enables this item, after a load of intensity data.
constexpr int kInitiallyGrayed = 231;

// Works in place and depth first; an item with an empty popup list ends the recursion. Item 217,
// for example, is reached through Options and then Fitting Options. An id listed in two submenus
// gets the same state in both places.
void SetInitialStates(std::vector<MenuItem>& items) {
    for (MenuItem& item : items) {
        for (int id : kInitiallyChecked) {
            // The OR keeps an earlier match: item 209 matches the second id, and a plain
            // assignment would clear it again when 504 is compared. The test against 0 keeps
            // entries without a command unmarked.
            item.checked = item.checked || (item.id != 0 && item.id == id);
        }
        // Assigned rather than accumulated, so any graying set before this walk is lost.
        item.grayed = item.id == kInitiallyGrayed;
        SetInitialStates(item.popup);
    }
}

// The menu is laid out as it appears, one item per line; each item shows the
// text of its command's row in the command table.
// clang-format off
MenuItem DataMenu() {
    // The ampersand marks the letter that follows it as the mnemonic, here D.
    return Popup("&Data", {
        Item(200),
        Item(226),
        Item(949),
        Item(298),
        Item(515),
        Item(828),
        Item(201),
        Item(202),
        Separator(),
        Item(203),
        Item(827),
        Item(271),
        Popup("Save S&ystematic Noise", {
            Item(252),
            Item(253),
        }),
        Item(577),
        Separator(),
        Item(540),
        Item(541),
        Separator(),
        Item(234),
        Item(233),
        Separator(),
        Item(230),
    });
}

MenuItem CopyMenu() {
    return Popup("&Copy", {
        Item(204),
        Item(205),
        Item(206),
        Item(273),
        Item(507),
        Item(945),
        Item(646),
        Separator(),
        Item(258),
        Item(259),
        Item(260),
        Item(274),
        Item(632),
        Item(261),
        Item(262),
    });
}

MenuItem DisplayMenu() {
    // D already belongs to the Data menu, so the mnemonic here is I. The first four items start
    // checked.
    return Popup("D&isplay", {
        Item(232),
        Item(209),
        Item(504),
        Item(943),
        Item(537),
        Item(946),
        Item(517),
        Item(608),
        Separator(),
        Item(207),
        Item(208),
        Item(518),
        Item(257),
        Item(211),
        Item(457),
        Item(458),
        Separator(),
        Item(508),
        Item(509),
        Item(519),
        Item(607),
    });
}

MenuItem ModelMenu() {
    // Of all the items in this menu and its popups, only 198 starts checked.
    return Popup("M&odel", {
        Item(198),
        Popup("Nonideal Sedimentation", {
            Item(227),
            Item(893),
        }),
        Separator(),
        Item(275),
        Item(235),
        Popup("Continuous c(M) with other prior knowledge", {
            Item(277),
            Item(279),
            Item(887),
        }),
        Popup("Continuous c(s) with other prior knowledge", {
            Item(531),
            Item(548),
            Item(870),
            Item(602),
            Item(526),
            Item(587),
            Item(872),
            Item(603),
            Item(514),
        }),
        Item(595),
        Item(598),
        Separator(),
        Item(288),
        Item(539),
        Item(950),
        Separator(),
        Popup("Analytical Zone Centrifugation", {
            Item(246),
            Item(511),
            Item(510),
        }),
        Popup("Dynamic Light Scattering", {
            Item(503),
            Item(502),
            Item(522),
            Item(536),
            Item(890),
        }),
        Popup("Other Geometries", {
            Item(280),
            Item(281),
            Item(291),
            Item(513),
            Item(501),
        }),
        Popup("Special", {
            Item(255),
            Item(256),
            Item(266),
        }),
    });
}

MenuItem GenerateMenu() {
    return Popup("&Generate", {
        Item(214),
        Item(647),
    });
}

MenuItem StatisticsMenu() {
    // Item 272 is listed again under Calculator; both entries run the same command and take their
    // text from the same row.
    return Popup("Statistics", {
        Item(296),
        Item(546),
        Item(272),
    });
}

MenuItem FittingOptions() {
    // Item 552 is the anchor before which UpdateFluorescenceMenu inserts item 915 for fluorescence
    // data, so it has to stay in the menu. Items 904 and 923 appear under Fluorescence Tools as
    // well.
    return Popup("Fitting Options", {
        Item(826),
        Item(825),
        Item(824),
        Item(592),
        Separator(),
        Item(611),
        Item(552),
        Item(240),
        Item(217),
        Separator(),
        Item(593),
        Item(904),
        Item(923),
    });
}

MenuItem SizeDistributionOptions() {
    return Popup("Size-Distribution Options", {
        Item(295),
        Item(294),
        Item(642),
        Item(829),
        Item(648),
        Separator(),
        Item(529),
        Item(633),
        Separator(),
        Item(456),
        Item(644),
        Item(952),
        Item(460),
        Item(589),
        Item(525),
        Item(836),
        Item(533),
        Separator(),
        Item(292),
        Item(293),
    });
}

MenuItem LoadingOptions() {
    // Holds item 231, the one that starts grayed. Items 927 and 928 in the last popup are repeated
    // under Equilibrium Tools.
    return Popup("Loading Options and Tools", {
        Item(247),
        Item(868),
        Item(243),
        Item(902),
        Item(265),
        Item(590),
        Item(219),
        Separator(),
        Item(220),
        Item(287),
        Item(264),
        Item(549),
        Item(581),
        Item(591),
        Item(634),
        Item(535),
        Item(886),
        Item(550),
        Item(922),
        Item(459),
        Item(551),
        Separator(),
        Item(263),
        Item(231),
        Item(289),
        Popup("Gravitational Sweep Tools", {
            Item(927),
            Item(928),
            Item(947),
        }),
    });
}

MenuItem DlsTools() {
    return Popup("DLS Tools", {
        Popup("Convert DLS Data To VELMOR format", {
            Item(601),
            Item(299),
            Item(543),
            Item(584),
            Item(897),
            Item(527),
            Item(544),
            Item(583),
            Item(534),
            Item(532),
            Item(600),
        }),
        Item(500),
        Item(894),
        Item(898),
    });
}

MenuItem FluorescenceTools() {
    return Popup("Fluorescence Tools", {
        Item(903),
        Item(907),
        Item(910),
        Item(908),
        Item(912),
        Item(914),
        Separator(),
        Item(904),
        Item(923),
    });
}

MenuItem EquilibriumTools() {
    // InsertEqCopyMenuItems uses item 896 as its anchor. Inserting 918, 919 and 920 in turn before
    // it gives the order 918, 919, 920, 896, placed after item 283.
    return Popup("Equilibrium Tools", {
        Item(579),
        Item(524),
        Item(917),
        Item(283),
        Item(896),
        Item(645),
        Item(875),
        Item(874),
        Item(927),
        Item(928),
    });
}

MenuItem Calculator() {
    return Popup("Calculator", {
        Item(276),
        Item(606),
        Item(831),
        Item(830),
        Item(582),
        Item(270),
        Item(547),
        Item(578),
        Item(889),
        Item(895),
        Separator(),
        Item(462),
        Item(545),
        Item(461),
        Item(463),
        Item(272),
        Item(530),
        Separator(),
        Item(876),
        Item(885),
    });
}

MenuItem OptionsMenu() {
    // The longer submenus come from their own functions, and their order in this list is the order
    // shown. They must be defined above this point, since nothing declares them earlier.
    return Popup("&Options", {
        FittingOptions(),
        SizeDistributionOptions(),
        LoadingOptions(),
        DlsTools(),
        FluorescenceTools(),
        EquilibriumTools(),
        Calculator(),
        Popup("Bitmaps + Colors", {
            Item(505),
            Item(506),
            Item(609),
        }),
        Separator(),
        Item(542),
        Item(218),
        Item(594),
    });
}

MenuItem PlotMenu() {
    return Popup("Plot", {
        Item(899),
        Item(900),
        Item(880),
        Item(881),
        Item(882),
        Item(878),
        Item(879),
        Item(883),
    });
}

MenuItem HelpMenu() {
    return Popup("&Help", {
        Item(268),
        Item(869),
        Item(610),
        Item(867),
        Separator(),
        Item(221),
    });
}

// clang-format on

}  // namespace

// Built at the first call: the items, their texts and initial marks are
// constant, and the model reset and the command checks ask for the menu often.
const std::vector<MenuItem>& MainMenu() {
    // The static is initialised once, even if several threads make the first call together. It
    // describes the menu as it starts out: the functions that insert or enable items act on the
    // window, so their changes do not show up here.
    static const std::vector<MenuItem> menu = [] {
        // Items 212, 213 and 215 sit directly among the top-level popups as commands without a
        // submenu.
        std::vector<MenuItem> items = {
            DataMenu(), CopyMenu(),     DisplayMenu(),    ModelMenu(),   Item(212),  Item(213),
            Item(215),  GenerateMenu(), StatisticsMenu(), OptionsMenu(), PlotMenu(), HelpMenu(),
        };
        // Has to run after the list is complete, because it marks only what is already in the
        // tree, and before the result becomes const.
        SetInitialStates(items);
        return items;
    }();
    // The reference stays valid for the rest of the run, so callers need no copy unless they want
    // to change items.
    return menu;
}
