// The program's main window: it owns the state the commands share, turns the
// window's messages and menu commands into calls of their handlers (through
// the command table) and offers the services the commands use. It is driven
// through the platform layer only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas.h"
#include "platform/ui.h"
#include "platform/window.h"

class CWINPlot;
struct BoundaryRegions;

// Folder the open dialogs start in, filled from the last-folder file.
extern std::string szInitialDataFolder;

// How a variant command's selection sequence ended
// (app/commands/conti_s_variants.h).
enum class VariantOutcome : std::uint8_t {
    Ended,            // refused, or the help prompt shown: nothing selected
    AlreadySelected,  // the variant was the selected model already
    Selected,
};

class TXLAWindow : public platform::WindowHandler {
  public:
    // Sets the title, the menu "MENU_1" with its accelerators and the file
    // dialog records, and reads the preference file (writing it from the
    // built-in defaults when it does not exist yet).
    explicit TXLAWindow(std::string_view title);
    ~TXLAWindow() override = default;
    TXLAWindow(const TXLAWindow&) = delete;
    TXLAWindow& operator=(const TXLAWindow&) = delete;

    // Sets the menu's check marks from the settings, counts the sound
    // variants, greets the user and accepts dropped files.
    void SetupWindow();

    // Dispatches the message; a numerical failure (NumericalFailure) of the
    // work it started is shown in the error box, and the program goes on.
    void onMessage(const platform::Message& message) override;
    bool onPaint(platform::Canvas& canvas, bool erase, platform::Rect update) override;

    // --- painting, and drawing into the window outside painting -------------
    // Redraws the client area from the stored plot pictures. Returns false
    // when it declines (a run, fit or command box is under way, the paint
    // is turned into an erasing one, or a paint is already running): the
    // window then keeps its picture.
    bool Paint(platform::Canvas& dc, bool erase, platform::Rect update);
    // Marker lines at window pixel x across the data plot's band (see
    // app/window/marker_lines.h): solid, dashed, and the inverting cursor line.
    void DrawVerticalMarker(int x, platform::Rgb color);
    void DrawMarkerLines(int x, platform::Rgb color, int nDashes);
    void DrawCursorMarker(int x, bool erasePrevious);
    // Replays the data plot with its markers and fit overlays, the residual
    // plot and histogram, the residual bitmap (while it is shown) or the
    // distribution plot (while a distribution model is selected) straight into
    // the window (during fits, after a marker moved); DrawFitLimitMarkers
    // draws only the data plot's markers.
    void ReplayDataPlot();
    void ReplayDataAndResidualPlots();
    void ReplayResidualsBitmap();
    void ReplayDistributionPlot();
    void DrawFitLimitMarkers();
    // Frees the one-shot auxiliary display (plots, curves and arrays); the
    // paint that showed it calls it.
    void FreeAuxiliaryPlots();
    // Forgets the planner's plot without freeing it (the planner owns it).
    void DetachAuxiliaryPlots();

    // Runs the handler of the command, preceded by the help test for the
    // commands that take it. Unknown commands and commands whose handler is
    // not built do nothing (apart from the help test).
    void DispatchCommand(int id);
    // A command to DispatchCommand, any other message to its handler.
    void DispatchMessage(const platform::Message& message);

    // --- window messages ----------------------------------------------------
    void EvSize(const platform::Message& message);
    // F1 held over a highlighted menu item: the item's command follows in help
    // mode, so that it shows its help instead of acting.
    void EvEnterIdle(const platform::Message& message);

    // --- mouse and keys on the plots ---------------------------------------------
    // Left button: buttons, picking and dragging marker lines, the scan-point
    // read-out (app/window/marker_drag.cpp); the slide after a release.
    void EvLButtonDown(const platform::Message& message);
    void EvLButtonUp(const platform::Message& message);
    void EndLineDrag();
    // Applies (commit) or discards the position of the picked line
    // (app/plot_input/apply_dragged_line.cpp).
    void ApplyDraggedLine(bool commit);
    // Right button and pointer moves: the zoom rectangle, dragging, hover and
    // the scan-name label (app/plot_input/rubber_band.cpp).
    void EvRButtonDown(const platform::Message& message);
    void EvRButtonUp(const platform::Message& message);
    void EvMouseMove(const platform::Message& message);
    // Arrow keys move the picking cursor; Esc, Enter and Tab decide
    // (app/plot_input/plot_keyboard.cpp). EvChar is also called with 13 or 27 directly.
    void EvKeyDown(const platform::Message& message);
    void EvChar(const platform::Message& message);
    void EvChar(int key);
    // Keyboard placements and the zoom back (app/plot_input/plot_double_clicks.cpp).
    void EvLButtonDblClk(const platform::Message& message);
    void EvRButtonDblClk(const platform::Message& message);
    // Whether window y lies in the data plot's band (1) or not (0), and below
    // the top of the distribution plot (never while there is none).
    int IsInDataPlot(int x, int y) const;
    bool IsInDistributionPlot(int x, int y) const;
    // Replays the data plot with its markers into the window, except while a
    // series runs.
    void RedrawDataPlot();
    // The data plot's own redraw (plot/main_plots.h), which the members reach
    // by the same name.
    void RedrawDataPlot(bool rescale);
    // On-screen buttons (app/window/window_buttons.cpp).
    void CreateNoiseButtons();
    void DeleteNoiseButtons();
    void OnRemoveNoiseButton();
    void OnRestoreNoiseButton();
    void ShowLineDecisionButtons(int x, int y);
    void DeleteLineDecisionButtons();
    void OnLineDecisionButton(int commit);
    void ShowScanPointMenu(int x, int y, int position);
    void CloseScanPointMenu();
    void OnScanPointMenuButton(int which);
    void ShowScanEditButtons(int x, int y, bool onRight);
    void CloseScanEditButtons();
    void OnScanEditButton(int which);
    void ShowScanNameLabel(int position, int x, int y);
    void HideScanNameLabel();
    // Removes a scan (storage index) from the loaded set and reloads the set
    // without it; its file stays (app/plot_input/scan_deletion.cpp).
    void DeleteScan(int s);
    // Writes scan s (storage index) again without point p, over its file or
    // under a "_mod" name, after the questions, and reloads the set.
    void DeleteScanPoint(int s, int p);
    // The distribution plot zoomed to the s range [s1, s2] with its y range
    // from 0 to the largest value shown there, and back to its whole range
    // (458) (app/plot_input/distribution_zoom.cpp).
    void ZoomDistributionPlot(float s1, float s2);
    void CmFullscaleDistributionPlot();
    // The range and peak commands of the distribution plot: a part of the
    // curve drawn over the plot (app/window/distribution_segment.cpp); one
    // drawn range integrated and reported (app/commands/integrate_range.cpp);
    // the range's boundary region shaded in the scans, with the regions and
    // their error terms per scan when asked (app/window/range_shading.cpp);
    // the integration button and its prompt (app/window/integrate_button.cpp);
    // the peak information of a label (app/window/peak_labels.cpp).
    void DrawDistributionSegment(float s1, float s2, int style, platform::Rgb color);
    void IntegrateDistributionRange(float s1, float s2, float y1, float y2);
    void ShadeDistributionRange(float sLow, float sHigh, BoundaryRegions* regions);
    void OnIntegrateButton();
    void PromptDistributionRange();
    void OnPeakLabelButton(int k);
    // 644, 456, 460, 457, 589 and 608 (app/commands/integration_ranges.cpp,
    // app/commands/distribution_plot_commands.cpp).
    void CmUseIntegrationRangesFile();
    void CmIntegrateDistribution();
    void CmDifferentialToIntegral();
    void CmRescaleDistributionPlot();
    void CmTransformCsToCM();
    void CmShowPeakMw();
    // Generate Single (214) and Series (647) (app/commands/generate_commands.cpp).
    void CmGenerateSingle();
    void CmGenerateSeries();
    // Full Range (208), the scan-name labels (210) and mouse sliding (837).
    void CmFullRange();
    void CmToggleMouseReadout();
    void CmMouseSliding();

    // --- services -------------------------------------------------------------
    // Repaints the whole client area, except while a series runs.
    void RequestRedraw();
    // A run that waits for the user's key lets the window paint meanwhile
    // and asks for the repaint (true), or takes the window back (false).
    void LetPaintWhileRunWaits(bool waiting);
    // Appends the text to the diagnostics log while diagnostics are on; a
    // null text only prepares the log.
    void WriteDebugLog(const char* text);
    // The save dialog, starting at the proposed path; on a choice the path
    // receives it. A null default extension adds none; the dialog asks
    // before an existing file is chosen.
    bool SaveFileDialog(std::string& path, std::string_view title, const char* defaultExt);
    // The open dialog for one existing file, starting in the last data
    // folder; on a choice name receives its path. The shared record keeps its
    // own settings afterwards.
    bool OpenFileDialog(std::string& name, std::string_view title);
    // Offers to open the help page in the browser (Yes/No, caption "HELP").
    void ShowHelpPrompt();

    // --- commands -----------------------------------------------------------------
    void CmShowHelp();
    void CmAbout();
    void CmWizardMessages();
    void CmKeyboardShortcuts();
    void CmDiagnosticsOutput();
    void CmToggleExportMatrices();
    void CmErrorPropagationToSw();
    void CmSuppressBaselineCorrelation();
    void CmMultipleThreads();
    void CmAlwaysLoadG2();
    void CmSound();
    void CmPlaySound();
    void CmExit();
    void CmShowBothRegularizations();
    void CmRegularizationSecondDerivative();
    void CmRegularizationMaxEnt();
    void CmOldFilenameConvention();
    void CmCopyScreenshot();
    void CmScanColorFromTime();
    // The optimizer of the Fit command and the plot refreshes during a fit
    // (app/commands/fit_algorithm_commands.cpp).
    void CmSimplexAlgorithm();
    void CmSimulatedAnnealing();
    void CmMarquardtLevenberg();
    void CmFitUpdatingPreferences();
    // The n-column layout of scan files (app/commands/scan_reader_options.cpp).
    void CmSetNColumns();
    // Load commands and dropped files (app/commands/load_commands.cpp,
    // app/commands/dropped_files.cpp).
    void CmLoadNewFiles();
    // Load New Files for electrophoresis scans (290): the loaded set is
    // marked as electrophoresis data and electrophoresis of discrete species
    // (291) is selected (app/commands/electrophoresis_load_command.cpp).
    void CmLoadElectrophoresisData();
    void CmAddMoreFiles();
    void CmLoadEquilibriumData();
    void CmLoadDlsData();
    void CmLoadRawMultiSpeedData();
    void CmCheckTimestamps();
    // Scan times from file times, speed steps from the scans
    // (app/commands/scan_time_commands.cpp).
    void CmRestoreTimeAndW2t();
    void CmCreateSpeedsteps();
    void EvDropFiles(const platform::Message& message);
    // The M* display of equilibrium data: entering it, the copies of one
    // scan's columns, and Esc, which leaves it (app/commands/mstar_commands.cpp).
    void CmTransformEquilibriumMStar();
    void CmCopyMstarData();
    void CmCopyLncData();
    void CmCopyMavgData();
    // Light-scattering tools (app/commands/dls_commands.cpp).
    void CmSaveMeanDlsData();
    void CmToggleG1G2();
    // Conversions of light-scattering exports (app/commands/dls_convert_commands.cpp).
    void CmMakeDlsDynamics7();
    void CmMakeDlsDynamics6();
    void CmMakeDlsPS99v52638();
    void CmMakeDlsPS99v52005();
    void CmMakeDlsDynamics4();
    void CmMakeDlsALV();
    void CmMakeDlsBIC9kdlsw();
    void CmMakeDlsOldDosBIC();
    void CmMakeDlsPhotoCor();
    void CmMakeDlsAsciiG2();
    void CmMakeDlsAsciiG2Minus1();
    // Loads the scans of the experiment file at path and applies its
    // parameters (app/commands/experiment_file_load.cpp).
    void LoadFileSet(const std::string& path);
    // Noise subtraction and the data range (app/commands/noise_commands.cpp).
    void CmSubtractTiNoise();
    void CmRestoreTiNoise();
    void CmSubtractRiNoise();
    void CmSubtractAllNoise();
    void CmDataRange();
    // The fit information of the last fit written above the plots again
    // (app/commands/fit_info_command.cpp).
    void CmShowLastFitInfo();
    // The Copy commands of tables and of the distribution plot's picture
    // (app/commands/clipboard_table_commands.cpp).
    void CmCopyDataTable();
    void CmCopyFitDataTable();
    void CmCopyResidualsTable();
    void CmCopyRiNoiseTable();
    void CmCopyTiNoiseTable();
    void CmCopyDistribution();
    void CmCopyPriorKnowledgeTable();
    // The prior of the c(s)-type distributions: its dialog (529), the peaks
    // of the distribution as discrete species (633) and the QZ prior import
    // (app/commands/prior_commands.cpp, app/commands/discrete_species_prior.cpp).
    void CmUsePriorProbabilities();
    void CmPriorKnowledgeDiscreteSpecies();
    bool ImportQzPrior();
    // The transforms of the shown distribution to s20,w (836) and to Stokes
    // radii (525), and its save (271)
    // (app/commands/distribution_transform_commands.cpp).
    void CmTransformSToRDistribution();
    void CmTransformSToS20wDistribution();
    void CmSaveContinuousDistribution();
    void CmCopyDistributionPlot();
    // Picture copies of the data plot, the residual plot and the residual
    // histogram (app/commands/plot_copy_commands.cpp).
    void CmCopyDataPlot();
    void CmCopyResidualsPlot();
    void CmCopyResidualsHistogram();
    // Set Range, Update, Show Residuals, Show Data and Data Mark Size
    // (app/commands/display_commands.cpp).
    void CmSetRange();
    void CmUpdateDisplay();
    void CmShowResiduals();
    void CmShowData();
    void CmDataMarkSize();
    // Print and Printer Setup (app/commands/print_commands.cpp).
    void CmPrint();
    void CmPrinterSetup();
    // The residual bitmap's display, colouring and copy
    // (app/commands/residual_bitmap_commands.cpp).
    void CmShowResidualsBitmap();
    void CmBitmapBlackWhite();
    void CmBitmapContinuousShading();
    void CmCopyResidualsBitmap();
    // The one-shot temperature, rotor-speed and histogram plots and the
    // default histogram display (app/commands/auxiliary_plot_commands.cpp).
    void CmShowTemperaturePlot();
    void CmShowRotorSpeedPlot();
    void CmShowResidualsHistogram();
    // True when every scan's temperature lies within maxDeviation degrees of
    // the first scan's in display order; otherwise shows the temperature
    // plot, says so in an error box and gives false.
    bool CheckTemperatureFluctuations(float maxDeviation);
    // Edit Data Files, Set Initial Data and Update Saved Fit Parameters
    // (app/commands/edit_initial_data_commands.cpp).
    void CmEditDataFiles();
    void CmSetInitialData();
    void CmUpdateSavedFitParameters();
    // Scan repair and editing tools (app/commands/data_tool_commands.cpp); each
    // offers to save the changed scans with the question given.
    void OfferToSaveData(const char* question);
    void CmInvertRawData();
    void CmCorrectRadialCalibration();
    void CmAddTimeOffset();
    void CmAddSubtractSimulatedData();
    void CmMirrorImage();
    void CmAddNoise();
    void CmSubtractConstant();
    // The buffer-mismatch model (app/commands/buffer_sed_commands.cpp).
    void CmBufferSedCorrections();
    void CmSubtractBufferMismatch();
    // The inhomogeneous-solvent model
    // (app/commands/inhomogeneous_solvent_command.cpp).
    void CmInhomogeneousSolvent();
    void CmSubtractBlankScan();
    void CmExcludeRegion();
    void CmEliminateJitter();
    void CmRemoveFringeJumps();
    void CmEliminateInterferenceOffset();
    // Saving scans, fits and noise (app/commands/save_commands.cpp).
    void CmSaveRawDataSet();
    // Save Raw Data Set's questions and save; with edited (a repair tool
    // changed the scans in memory) the files saved become those the scans
    // are read from.
    void SaveRawDataSetAsked(bool edited);
    void CmSave6ChannelSubsets();
    void CmSaveIntensityAsAbsorbance();
    void CmSaveIntensityAsPseudoAbsorbance();
    void CmAverageScans();
    void CmUndoRotorStretch();
    // The rotor stretch of the loaded scans undone as CmUndoRotorStretch
    // does; true when the corrected scans were written and, where they are
    // reloaded, make the set now loaded.
    bool UndoRotorStretchOfSet();
    void CmSaveNoise();
    void CmSubtractNoiseFromEqData();
    void CmSaveFitData();
    // The ranges of a floated meniscus and bottom (240,
    // app/commands/meniscus_bottom_command.cpp).
    void CmSetMeniscusBottomFitLimits();
    // Clears the whole model selection and its check marks before a model
    // command selects its own model; the Lamm-solver and regularization
    // choices and the distribution's s axis stay (app/commands/model_reset.cpp).
    void ResetModelFlags();
    // The model commands: non-interacting discrete species (198), c(M) (235)
    // and c(s) (275) (app/commands/model_commands.cpp).
    void CmModelDiscreteSpecies();
    void CmModelContiM();
    void CmModelContiS();
    void CmModelSedEqBuoyantMass();
    // The discrete species in the linear cell (280), the external loading
    // cell (281) and the third geometry (282), each selected through the
    // shared sequence with its geometry flag and menu item
    // (app/commands/geometry_model_commands.cpp).
    void CmModelLinearLamm();
    void CmModelExternalLoadingCell();
    void CmModelGeometry282();
    // True when the model was newly selected.
    bool SelectCellGeometry(std::uint8_t& geometryFlag, int item);
    // The discrete species loaded as a zone (246,
    // app/commands/zone_model_commands.cpp).
    void CmModelZoneDiscreteSpecies();
    // Electrophoresis of discrete species in a linear column (291,
    // app/commands/geometry_model_commands.cpp).
    void CmModelElectrophoresisLamm();
    // The discrete models of light-scattering data: Stokes radii (536) and
    // cumulants (890), each selected through the shared sequence with its
    // flag; false when the model was selected already
    // (app/commands/dls_discrete_commands.cpp).
    void CmModelDlsStokesRadii();
    void CmModelDlsCumulants();
    bool SelectDlsDiscreteModel(std::uint8_t& flag);
    // The rapidly self-associating first component: monomer-dimer (197),
    // monomer-trimer (229), the series 1-4-8 (520) and 1-2-4 (228)
    // (app/commands/association_model_commands.cpp).
    void CmModelMonomerDimer();
    void CmModelMonomerTrimer();
    void CmModelSelfAssociation148();
    void CmModelSelfAssociation124();
    void SelectRapidSelfAssociation(std::uint8_t& flag, int item);
    void SelectOligomerSeries(std::uint8_t& flag, int item, float m2, float m3);
    // Nonideal sedimentation of one species (227) or several (893)
    // (app/commands/nonideal_model_commands.cpp); true when the model was
    // newly selected. The caption is the command's own, for its boxes.
    void CmModelNonidealSingle();
    void CmModelNonidealMultiple();
    bool SelectNonidealSedimentation(std::uint8_t& flag, int item, const char* caption);
    // The reacting system A + B = AB in sedimentation velocity (267) and at
    // sedimentation equilibrium from s and D (523)
    // (app/commands/reacting_model_commands.cpp).
    void CmModelHeteroAssociation();
    void CmModelSedEqFromSandD();
    // The c(M) variants with prior knowledge (277, 278, 279,
    // app/commands/conti_m_variant_commands.cpp).
    void CmModelCMInvariantD();
    void CmModelPowerLawSM();
    void CmModelCMVbarPrior();
    // The c(s) variants (app/commands/conti_s_variant_commands.cpp), each a
    // row of the variant table (app/commands/conti_s_variants.h).
    void CmModelContiSDiscreteFromEstimates();
    void CmModelContiSPlusDiscrete();
    void CmModelContiSWithMsTable();
    void CmModelContiSConformationalChange();
    void CmModelContiSBimodalFf0();
    void CmModelContiSBimodalFf0PlusDiscrete();
    void CmModelContiSFixFf0FloatVbar();
    void CmModelContiSScalingLaw();
    void CmModelContiSWormlikeChain();
    void CmModelContiSff0();
    void CmModelContiSff0PlusDiscrete();
    void CmModelContiSInvariantD();
    void CmModelContiSLinearRods();
    // c(M) with a scaling law (887, app/commands/fm_scaling_command.cpp).
    void CmModelFMScalingLaw();
    // The shared selection sequence of a variant of the table, by its item;
    // builtOn, when given, is the flag of the model built on the variant
    // (the hybrid on 870), set before the switch rule fills the slots so that
    // the rule applies that model's row.
    VariantOutcome SelectContiSVariant(int item, std::uint8_t* builtOn = nullptr);
    // ls-g*(s), ls-g*(s) with one discrete component and the hybrid c(s)/
    // ls-g*(s) (288, 539, 950, app/commands/lsg_commands.cpp).
    void CmModelLsgStar();
    // ls-g*(s), or ls-g*(s) as the set-up of another model whose flag is
    // builtOn (null for ls-g*(s) itself): a regularization note is captioned
    // with that model's name, and the switch rule fills the slots by that
    // model's row. False when it ended without a selection (light-scattering
    // data, the help prompt).
    bool SelectLsgStar(const char* model, std::uint8_t* builtOn);
    void CmModelLsgStarPlusDiscrete();
    void CmModelHybridCsLsg();
    // c(s) (511) and ls-g*(s) (510) of a zone-loaded sample
    // (app/commands/zone_conti_commands.cpp).
    void CmModelZoneContiS();
    void CmModelZoneLsgStar();
    // c(v) with a constant D (513) and ls-g*(v) (501) of electrophoresis in
    // a linear column (app/commands/electrophoresis_conti_commands.cpp).
    void CmModelElectrophoresisCv();
    void CmModelElectrophoresisLsg();
    // The light-scattering distributions I(Rh) (503) and I(D) (502), and
    // the time course of I(Rh) (522) (app/commands/dls_model_commands.cpp).
    void CmModelDlsRh();
    void CmModelDlsD();
    void CmModelDlsRhTimeCourse();
    // The van Holde-Weischet transform (292) and the ls-g*(s) area
    // extrapolation (293) (app/commands/transform_commands.cpp).
    void CmVanHoldeWeischet();
    void CmExtrapolateLsgAreas();
    // The Monte-Carlo statistics of a distribution (296) and of the
    // weight-average s over a range (546) (app/commands/monte_carlo_commands.cpp).
    void CmMonteCarloForDistributions();
    void CmMonteCarloIntegratedSw();
    // The F-statistics confidence limits of the first species' s (285) and
    // M or D (286) (app/commands/confidence_limit_commands.cpp).
    void CmCalculateErrorInS();
    void CmCalculateErrorInM();
    // The error surfaces over s and M (241), s1 and s2 (244) and lg K (245)
    // (app/commands/error_surface_commands.cpp).
    void CmContourSM();
    void CmContourS1S2();
    void CmContourK();
    // The outside plotting programs: the auxiliary programs' plots of scans
    // (878), of data, fit and residuals (880) and with the distribution
    // (881), the triangulated structure (883), and PYLIX's distribution
    // (899), data-fit-residuals (900) and combined (901) plots
    // (app/commands/plot_program_commands.cpp).
    void CmPlotDataAs3d();
    void CmMakeSedimentationMovie();
    void CmPlotDataFitRes();
    void CmPlotDataFitResDist();
    void CmPlotSizeShapeDistribution();
    void CmPlotTriangulatedStructure();
    void CmPylixDistributionPlot();
    void CmPylixDataFitResidualsPlot();
    void CmPylixPlot();
    // The series of fits by cell or numbered folder (593)
    // (app/commands/serial_fit_commands.cpp).
    void CmSerializeFitByCell();
    // The series of c(s) fits over the folder's list files (904)
    // (app/commands/serial_fit_list_command.cpp).
    void CmSerializeFitByListFile();
    // The c(s) series of the sets chosen in the plotting program PYLIX, which
    // shows the results as they come (923)
    // (app/commands/serial_fit_monitored_command.cpp).
    void CmSerializeFitWithPylixMonitoring();
    // s and M of a discrete species through the run (266,
    // app/commands/time_dependence_command.cpp).
    void CmFitTimeDependentSM();
    // The parameter dialog of the selected model (212, app/dialogs/parameters_command.cpp).
    void CmParameters();
    // Run (213), Fit (215), the switch of the discrete simulation to
    // equilibrium (223), the Run with approximate boundaries (530) and the
    // run after a reload; the help wizard's advice after a Run or Fit
    // (app/commands/run_fit_commands.cpp, app/window/help_wizard.cpp).
    void CmRun();
    void CmFit();
    void CmToggleSimulateEquilibrium();
    void CmSimulateFaxen();
    // The direct boundary model of the scans from a g(s*) file (533,
    // app/commands/boundary_model_command.cpp).
    void CmGsStarToBoundaryModel();
    void RunAfterLoad();
    void HelpWizard();
    // Speed steps and method files (app/commands/method_file_command.cpp), the
    // fluorescence sort (app/commands/fluorescence_sort_command.cpp) and the export to
    // the sibling program (app/commands/export_command.cpp).
    void CmConvertSpeedStepsEqu();
    // "Minimize Time to Equilibrium" (874, app/commands/minimize_time_command.cpp).
    void CmMinimizeTimeToEq();
    void CmSortFluorescenceData();
    // The fluorescence signal options
    // (app/commands/fluorescence_option_commands.cpp).
    void CmSignalRadialConvolution();
    void CmExcitationShadow();
    void CmSignalMagnificationDrift();
    void CmSignalMagnificationGradient();
    void CmJohnstonOgstonSignalDepletion();
    void CmNonlinearDetection();
    void CmFloTools();
    void CmExportDataToCorvane();

    // Calculators (app/calculators/hydrodynamic_calculators.cpp,
    // app/calculators/sequence_calculator.cpp).
    void CmCalcShapesFromFf0();
    void CmCalcFrictionForce();
    void CmCalcAxialFrictionalRatios();
    void CmCalcDiffusionalSpreadRatio();
    void CmCalcSofMSphere();
    void CmCalcSofRhSphere();
    void CmCalcRhOfSSphere();
    void CmCalcMofS();
    void CmCalcS20w();
    void CmCalcVbarFromSequence();
    void CmEstimateEqRotorSpeeds();
    void CmCalcRadialDilution();
    void CmCalcPressure();
    void CmCalcVarianceRatio();
    // The second-moment calculators (app/calculators/second_moment_calculators.cpp).
    void CmCalcSwSecondMoment();
    void CmCalcSwDifferentialSecondMoment();
    // The HydroPro launcher (app/calculators/hydropro_launcher.cpp).
    void CmStartHydroPro();
    // The s-value of a boundary-element particle model
    // (app/calculators/boundary_element_command.cpp).
    void CmExtractSValueFromBemine();
    // "Copy &Fit Parameters" (app/commands/fit_report_commands.cpp).
    void CmCopyFitParameters();
    // The Lamm-equation options (611, app/commands/lamm_options_command.cpp).
    void CmLammEquationParameters();

    // Solution constants and data utility commands (app/commands/solution_commands.cpp).
    void CmOpenNotepad();
    void CmSetVRho();
    void CmFitMandS();
    // The switch of CmFitMandS as a step of another command: with nothing
    // loaded its note that 20 C is assumed comes under that command's caption.
    void SwitchMassOrDiffusion(const char* caption);
    void CmSimplexRandomization();
    void CmSetRadialResolution();
    // Equilibrium scans to disk (app/commands/eq_sort_commands.cpp).
    void CmSortEqData();
    void CmSaveEquilibriumData();
    // The test of the approach to equilibrium (645,
    // app/commands/eq_test_command.cpp).
    void CmTestApproachToEquilibrium();
    // The real-time update of scan files (540, 541) and its timer
    // (app/commands/realtime_commands.cpp): the probe and reload, the
    // temperature warning and the automatic distribution range.
    void CmRealtimeUpdate();
    void CmStopRealtimeUpdate();
    void EvTimer(const platform::Message& message);
    void EvTimer(int id);
    bool ReloadIfNewFiles();
    void CheckTemperatureDrift();
    void AdjustRealtimeDistributionRange();
    void CmChangeCell();
    void CmExcludeWorstScan();
    void CmFlagStrongGradients();
    void CmDontLoadSpikes();
    void CmSetPolynomOrder();
    void CmFitT0();
    void CmSedimentationTimeOffset();
    // The gradient guard of Run and Fit: false, after saying where, when a
    // scan rises more steeply than fMaxGradient over four successive slopes
    // inside the fitting limits.
    bool CheckMaxGradient();

    // --- shared state ---------------------------------------------------------------
    // The title the window starts with, shown again when no data are loaded.
    std::string szStartTitle;
    // The next command that takes the help test shows its help instead.
    std::uint8_t bHelpMode = 0;
    // Client width and height in pixels at the last paint.
    float fPlotScale = 0.0f;
    float fPlotScaleY = 0.0f;
    // A Run or a Fit is being computed, or a command's box is open: painting
    // waits, so that a half-built plot is never shown.
    std::uint8_t bRunInProgress = 0;
    std::uint8_t bFitInProgress = 0;
    std::uint8_t bModalMessageUp = 0;
    // The run under way waits for the user's key: painting shows what it has
    // computed so far.
    std::uint8_t bRunWaitsForUser = 0;
    // A rubber band is being drawn, on this canvas of the window.
    std::uint8_t bXorActive = 0;
    std::unique_ptr<platform::Canvas> hXorDC;
    // Diagnostics log: its first text and file name, once prepared, and
    // whether the file was written in this run.
    std::optional<std::string> szLogBuffer;
    std::optional<std::string> szLogFileName;
    bool bLogOpened = false;
    // The shared "select files" dialog records of the load, save and import
    // commands. A command sets its own title and selection mode and gives the
    // record back as it found it.
    platform::FileDialogSpec ofnSelectFiles;
    platform::FileDialogSpec ofnSelectFiles2;
    // The parameter dialog's record (app/dialogs/params_dialog.h): filled before and
    // read after every dialog, it keeps what the last dialog left in it.
    platform::Transfer TParamsBoxTransfer;
    // The planner dialog's record (app/dialogs/planner_dialog.h).
    platform::Transfer TimeToEQPBoxTransfer;
    // The prior dialog's record (app/dialogs/prior_dialog.h).
    platform::Transfer TMCDPriorParamsBoxTransfer;
    // The FloTools dialog's record (app/dialogs/flo_tools_dialog.h).
    platform::Transfer FloToolBoxTransfer;
    // The Lamm-equation options dialog's record (app/dialogs/lamm_options_dialog.h).
    platform::Transfer LammPBoxTransfer;
    // The status text the paint writes under the planner's and the
    // auxiliary display, once, while bShowStatusLine is set.
    bool bShowStatusLine = false;
    std::string szStatusLine;
    // The planner's progress plot, shown by the paint while set (owned by
    // the planner).
    CWINPlot* pPlannerPlot = nullptr;

  private:
    // The base step of every continuous model command: false when it refused
    // or showed the help instead.
    bool ContinuousBaseStep();
    // The base step of the ls-g*(s) models, which keeps the second-derivative
    // regularization when it was on (tikhonovBefore tells whether it was).
    bool LsgBaseStep(std::uint8_t& tikhonovBefore);
    // The common steps of 503, 502 and 522: the model's flag and item, its
    // range (nm or 1e-7 cm^2/s) by the switch rule.
    void SelectDlsDistribution(std::uint8_t* flag, int item);
    // Switches the ls-g*(s) command's automatic time base back, once.
    void SwitchOffAutoTimesFromW2t();
    bool RepairVariationLimit(float& limit, float newLimit, const char* question);
    void InitFileDialogRecords();
    void SetCheckMarksFromSettings();
    void SelectRegularization(std::uint8_t& chosen, int preferenceValue);
};
