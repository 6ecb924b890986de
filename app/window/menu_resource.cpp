#include "app/window/menu_resource.h"

#include <string>
#include <utility>

namespace {

using platform::MenuItem;

MenuItem Item(std::string text, int id) {
    MenuItem item;
    item.text = std::move(text);
    item.id = id;
    return item;
}

MenuItem Popup(std::string text, std::vector<MenuItem> items) {
    MenuItem popup;
    popup.text = std::move(text);
    popup.popup = std::move(items);
    return popup;
}

MenuItem Separator() {
    return MenuItem{};
}

// Items that start with a check mark, and the one that starts grayed.
constexpr int kInitiallyChecked[] = {232, 209, 504, 943, 198, 217, 295,
                                     247, 868, 505, 506, 609, 594, 610};
constexpr int kInitiallyGrayed = 231;

void SetInitialStates(std::vector<MenuItem>& items) {
    for (MenuItem& item : items) {
        for (int id : kInitiallyChecked) {
            item.checked = item.checked || (item.id != 0 && item.id == id);
        }
        item.grayed = item.id == kInitiallyGrayed;
        SetInitialStates(item.popup);
    }
}

// The menu is laid out as it appears, one item per line.
// clang-format off
MenuItem DataMenu() {
    return Popup("&Data", {
        Item("&Load New Files\t^L", 200),
        Item("Add More Files\t^A", 226),
        Item("Load Raw Multi-Speed Data and Autocorrect", 949),
        Item("load DLS Data", 298),
        Item("load sedimentation equilibrium data", 515),
        Item("Change Cell (Same Selection)", 828),
        Item("&Edit Data Files", 201),
        Item("&Set Initial Data", 202),
        Separator(),
        Item("&Save Fit Data\t^S", 203),
        Item("Update Saved Fit Parameters", 827),
        Item("Save Continuous Distribution", 271),
        Popup("Save S&ystematic Noise", {
            Item("save Noise in file", 252),
            Item("subtract Noise from Eq Data", 253),
        }),
        Item("Export Data to CORVANE", 577),
        Separator(),
        Item("Realtime Update of Files", 540),
        Item("Stop Realtime Update", 541),
        Separator(),
        Item("Print...", 234),
        Item("Printer Setup...", 233),
        Separator(),
        Item("Exit", 230),
    });
}

MenuItem CopyMenu() {
    return Popup("&Copy", {
        Item("Copy &Fit Parameters", 204),
        Item("Copy &Data Plot", 205),
        Item("Copy &Residuals Plot", 206),
        Item("Copy Distribution Plot", 273),
        Item("Copy &Residuals Bitmap", 507),
        Item("Copy Residuals Histogram", 945),
        Item("Copy Screenshot \t^C", 646),
        Separator(),
        Item("Copy &Data Table", 258),
        Item("Copy &Fit Data Table", 259),
        Item("Copy &Residuals Table", 260),
        Item("Copy Distribution", 274),
        Item("Copy Prior Knowledge Table", 632),
        Item("Copy &RI Noise Table", 261),
        Item("Copy &TI Noise Table", 262),
    });
}

MenuItem DisplayMenu() {
    return Popup("D&isplay", {
        Item("Show Data", 232),
        Item("Show Residuals", 209),
        Item("Show Residuals Bitmap", 504),
        Item("Show Residuals Histogram", 943),
        Item("Show Temperature Plot", 537),
        Item("Show Rotor Speed Plot", 946),
        Item("Show Last Fit Info Again \t^o", 517),
        Item("Show Peak Mw in c(s) \t^M", 608),
        Separator(),
        Item("Set Range", 207),
        Item("Full Range", 208),
        Item("Data Range \t^D", 518),
        Item("Update", 257),
        Item("Data Mark Size", 211),
        Item("Rescale Distribution Plot", 457),
        Item("Fullscale Distribution Plot", 458),
        Separator(),
        Item("Subtract Calculated TI Noise From Raw Data", 508),
        Item("Subtract Calculated RI Noise From Raw Data", 509),
        Item("Subtract All Systematic Noise From Raw Data \t^N", 519),
        Item("Restore Original TI Noise to Data", 607),
    });
}

MenuItem ModelMenu() {
    return Popup("M&odel", {
        Item("Non-Interacting Discrete Species", 198),
        Popup("Nonideal Sedimentation", {
            Item("Single Species", 227),
            Item("Multiple Species", 893),
        }),
        Separator(),
        Item("Continuous c(s) Distribution", 275),
        Item("Continuous c(M) Distribution", 235),
        Popup("Continuous c(M) with other prior knowledge", {
            Item("c(M) with invariant D ", 277),
            Item("c(M) with prior knowledge vbar(M)", 279),
            Item("f(M) vs M (with scaling law)", 887),
        }),
        Popup("Continuous c(s) with other prior knowledge", {
            Item("Continuous c(s) with 1 discrete component", 531),
            Item("Continuous c(s) with bimodal f/f0", 548),
            Item("Continuous c(s) with bimodal f/f0 and 1 discrete component", 870),
            Item("Continuous c(s) with fix f/f0 and floating vbar", 602),
            Item("Continuous c(s) with invariant D", 526),
            Item("Continuous c(s) with M(s) table", 587),
            Item("Continuous c(s) with general scaling law", 872),
            Item("Continuous c(s) for wormlike chain", 603),
            Item("Continuous c(s) Conformational Change Model", 514),
        }),
        Item("Continuous c(s,ff0)", 595),
        Item("Continuous c(s,ff0) with 1 discrete component", 598),
        Separator(),
        Item("ls-g*(s)", 288),
        Item("ls-g*(s) with 1 discrete Lamm Eq. component", 539),
        Item("hybrid c(s)/ls-g*(s)", 950),
        Separator(),
        Popup("Analytical Zone Centrifugation", {
            Item("Analytical Zone Centrifugation indep. species", 246),
            Item("Analytical Zone Centrifugation c(s)", 511),
            Item("Analytical Zone Centrifugation ls-g*(s)", 510),
        }),
        Popup("Dynamic Light Scattering", {
            Item("DLS: Continuous I(Rh)-Distribution", 503),
            Item("DLS: Continuous I(D)-Distribution", 502),
            Item("Continuous I(Rh,t)-Time-Course", 522),
            Item("discrete Stokes Radii", 536),
            Item("cumulant analysis", 890),
        }),
        Popup("Other Geometries", {
            Item("linear Lamm Equation", 280),
            Item("external loading cell", 281),
            Item("Electrophoresis: Lamm equation for discrete species", 291),
            Item("Electrophoresis: c(v) distribution with constant D", 513),
            Item("Electrophoresis: ls-g*(v)", 501),
        }),
        Popup("Special", {
            Item("&Fit t0 of sedimentation", 255),
            Item("&Sedimentation Time Offset", 256),
            Item("Fit &Time Dependent s,M (e.g. in Archibald analysis)", 266),
        }),
    });
}

MenuItem GenerateMenu() {
    return Popup("&Generate", {
        Item("Single", 214),
        Item("Series", 647),
    });
}

MenuItem StatisticsMenu() {
    return Popup("Statistics", {
        Item("Monte-Carlo for Distributions", 296),
        Item("Monte-Carlo for integrated weight-average s values", 546),
        Item("calculate variance ratio (F-statistics)", 272),
    });
}

MenuItem FittingOptions() {
    return Popup("Fitting Options", {
        Item("Simplex Algorithm", 826),
        Item("Simulated Annealing", 825),
        Item("Marquardt Levenberg", 824),
        Item("Change Fit Updating Preferences", 592),
        Separator(),
        Item("Lamm Equation Parameters\talt-G", 611),
        Item("Corrections for &Buffer Sedimentation", 552),
        Item("Set fit limits for meniscus & bottom", 240),
        Item("Fit &M and s", 217),
        Separator(),
        Item("Serialize Fit by Cell or dir#", 593),
        Item("Serialize Fit by list.* File", 904),
        Item("Serialize Fit With PYLIX Monitoring", 923),
    });
}

MenuItem SizeDistributionOptions() {
    return Popup("Size-Distribution Options", {
        Item("Regularization by Max Ent", 295),
        Item("Regularization by 2nd derivative", 294),
        Item("Show both regularizations", 642),
        Item("suppress baseline correlation in Max Ent", 829),
        Item("compute with multiple threads", 648),
        Separator(),
        Item("Use Prior Probabilities\t^W", 529),
        Item("Prior Knowledge of Discrete Species \t^X", 633),
        Separator(),
        Item("integrate distribution \t^I", 456),
        Item("use c(s) integration ranges from file", 644),
        Item("Error Propagation of Residuals to sw", 952),
        Item("transform differential to integral distribution", 460),
        Item("transform c(s) to c(M)", 589),
        Item("transform s-distribution to r-distribution", 525),
        Item("transform s-distribution to s20w-distribution", 836),
        Item("transform g(s*) (as ASCII) to direct boundary model", 533),
        Separator(),
        Item("van Holde - Weischet transform", 292),
        Item("extrapolate area fractions of ls-g*(s) vs 1/sqrt(time)", 293),
    });
}

MenuItem LoadingOptions() {
    return Popup("Loading Options and Tools", {
        Item("Don't Load Spikes", 247),
        Item("Flag Too Strong Gradients", 868),
        Item("Old Filename Convention", 243),
        Item("check recorded elapsed time against file timestamp", 902),
        Item("Set n Columns", 265),
        Item("set radial resolution", 590),
        Item("Set &Polynom Order for Initial Data", 219),
        Separator(),
        Item("Eliminate Interference Offset", 220),
        Item("Remove Integral Fringe Jumps (within one scan)", 287),
        Item("Eliminate Jitter", 264),
        Item("Correct erroneous IF radial calibration", 549),
        Item("Exclude Region from Raw Data", 581),
        Item("Exclude Worst Scan", 591),
        Item("Subtract Constant Value from Scan", 634),
        Item("Invert Raw Data", 535),
        Item("Mirror Image of Raw Data", 886),
        Item("Add Constant Time and w^2t to data", 550),
        Item("Restore Time and w^2t Entries", 922),
        Item("Add or Subtract Simulated Sedimentation Data", 459),
        Item("Add Noise to Data or Multiply Signals", 551),
        Separator(),
        Item("Save Raw Data Set", 263),
        Item("Save &Intensity Data as Absorbance Data", 231),
        Item("Save Intensity as 2 Pseudo Absorbance data sets", 289),
        Popup("Gravitational Sweep Tools", {
            Item("Shift Scans to Undo Rotor Stretch", 927),
            Item("Convert speedsteps.txt And speedsteps.EQU", 928),
            Item("Create speedsteps.txt File From Loaded Scans", 947),
        }),
    });
}

MenuItem DlsTools() {
    return Popup("DLS Tools", {
        Popup("Convert DLS Data To VELMOR format", {
            Item("Protein Solutions version 4", 601),
            Item("Protein Solutions 99, version 5.20.05", 299),
            Item("Protein Solutions 99, version 5.26.38", 543),
            Item("Protein Solutions 99, version 6.2.05", 584),
            Item("Dynamics 7", 897),
            Item("BIC 9kdlsw32.exe ver. 3.19", 527),
            Item("old DOS BIC", 544),
            Item("PhotoCor", 583),
            Item("ALV", 534),
            Item("2 column ASCII data", 532),
            Item("2 column ASCII g(2)-1 ", 600),
        }),
        Item("save mean DLS Data in velmor format", 500),
        Item("always load intensity autocorrelation g(2)-1", 894),
        Item("toggle intensity <-> field autocorrelation fct", 898),
    });
}

MenuItem FluorescenceTools() {
    return Popup("Fluorescence Tools", {
        Item("Sort Fluorescence Data To Disk", 903),
        Item("Signal Magnification Radial Gradient", 907),
        Item("Signal Magnification Drift With Time", 910),
        Item("Nonlinear Detection", 908),
        Item("Signal Radial Convolution", 912),
        Item("Excitation Shadow at Bottom", 914),
        Separator(),
        Item("Serialize Fit by list.* File", 904),
        Item("Serialize Fit With PYLIX Monitoring", 923),
    });
}

MenuItem EquilibriumTools() {
    return Popup("Equilibrium Tools", {
        Item("Sort Eq Data to Disk \t^E", 579),
        Item("Save 6-channel Raw Data in 3 Subsets", 524),
        Item("Average Scans", 917),
        Item("Subtract Blank Scan", 283),
        Item("transform equilibrium data and calculate M*", 896),
        Item("Test Approach to Equilibrium", 645),
        Item("Estimate Equilibrium Rotor Speeds", 875),
        Item("Minimize Time to Equilibrium", 874),
        Item("Shift Scans to Undo Rotor Stretch", 927),
        Item("Convert speedsteps.txt And speedsteps.EQU", 928),
    });
}

MenuItem Calculator() {
    return Popup("Calculator", {
        Item("calculate s(M) for spherical particle", 276),
        Item("calculate M(s) for spherical or asymmetric particle", 606),
        Item("calculate Rh(s) for spherical particle", 831),
        Item("calculate s(Rh) for spherical particle", 830),
        Item("calculate s(20,w) from s(xp)", 582),
        Item("calculate axial and frictional coefficient ratios", 270),
        Item("calculate shapes from frictional ratio", 547),
        Item("calculate hydrodynamic friction force", 578),
        Item("calculate ratio diffusional spread / differential sedimentation", 889),
        Item("calculate vbar, dndc, and extinction280 from protein sequence", 895),
        Separator(),
        Item("calculate weight-average s by second moment integration", 462),
        Item("calculate weight-average s by differential second moment integration", 545),
        Item("calculate radial dilution", 461),
        Item("calculate pressure", 463),
        Item("calculate variance ratio (F-statistics)", 272),
        Item("simulate non-interacting species with Faxen approximation", 530),
        Separator(),
        Item("start HydroPro", 876),
        Item("extract s-value from BEST/BEMINE", 885),
    });
}

MenuItem OptionsMenu() {
    return Popup("&Options", {
        FittingOptions(),
        SizeDistributionOptions(),
        LoadingOptions(),
        DlsTools(),
        FluorescenceTools(),
        EquilibriumTools(),
        Calculator(),
        Popup("Bitmaps + Colors", {
            Item("black and white", 505),
            Item("continuous shading", 506),
            Item("scan color temperature from time", 609),
        }),
        Separator(),
        Item("Inhomogeneous Solvent\talt-I", 542),
        Item("Set &v*rho", 218),
        Item("Sound", 594),
    });
}

MenuItem PlotMenu() {
    return Popup("Plot", {
        Item("PYLIX c(s) plot", 899),
        Item("PYLIX data-fit-residuals plot", 900),
        Item("MATLAB Plot Data + Fit + Res", 880),
        Item("MATLAB Plot Data + Fit + Res + Distribution", 881),
        Item("MATLAB Plot Size-and-Shape Distribution", 882),
        Item("Plot Data as 3d", 878),
        Item("Make Sedimentation Movie", 879),
        Item("Plot Triangulated Structure from BEST", 883),
    });
}

MenuItem HelpMenu() {
    return Popup("&Help", {
        Item("&How to Get Help", 268),
        Item("Keyboard Shortcuts", 869),
        Item("Info and Wizard Messages", 610),
        Item("Diagnostics Output to Files", 867),
        Separator(),
        Item("About", 221),
    });
}

// clang-format on

}  // namespace

std::vector<MenuItem> MainMenu() {
    std::vector<MenuItem> menu = {
        DataMenu(),
        CopyMenu(),
        DisplayMenu(),
        ModelMenu(),
        Item("&Parameters", 212),
        Item("&Run", 213),
        Item("&Fit", 215),
        GenerateMenu(),
        StatisticsMenu(),
        OptionsMenu(),
        PlotMenu(),
        HelpMenu(),
    };
    SetInitialStates(menu);
    return menu;
}
