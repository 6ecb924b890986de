# Sources compiled on their own rather than in a batch with the other sources
# of their target: each defines a file-local name (a constant, a helper in an
# unnamed namespace) that another source of the same target defines as well,
# which one translation unit cannot hold twice. Paths are relative to the
# repository root.
set(VELMOR_SEPARATE_SOURCES
    app/calculators/second_moment_calculators.cpp
    app/calculators/sequence_calculator.cpp
    app/commands/discrete_species_prior.cpp
    app/commands/fit_algorithm_commands.cpp
    app/commands/fit_report_commands.cpp
    app/commands/fluorescence_option_commands.cpp
    app/commands/fluorescence_sort_command.cpp
    app/commands/generate_commands.cpp
    app/commands/integration_ranges.cpp
    app/commands/lamm_options_command.cpp
    app/commands/mofs_table_choice.cpp
    app/commands/monte_carlo_commands.cpp
    app/commands/mstar_cofm_smoothing.cpp
    app/commands/prior_commands.cpp
    app/commands/time_dependence_command.cpp
    app/commands/zone_conti_commands.cpp
    app/dialogs/flo_tools_dialog.cpp
    app/dialogs/inhomogeneous_solvent_dialog.cpp
    app/dialogs/lamm_options_dialog.cpp
    app/dialogs/parameters_command.cpp
    app/dialogs/params_dialog.cpp
    data/scan_file_read.cpp
    data/synthetic_data.cpp
    data/time_base.cpp
    distributions/neq_export.cpp
    distributions/van_holde_weischet.cpp
    equilibrium/eq_test.cpp
    equilibrium/hinge_point.cpp
    equilibrium/mstar_buttons.cpp
    equilibrium/mstar_display.cpp
    equilibrium/mstar_extrapolate.cpp
    equilibrium/mstar_plots.cpp
    equilibrium/mstar_prepare.cpp
    fitting/several_nonideal_species.cpp
    lamm/cosolute_profile.cpp
    lamm/geometry_fe_integrals.cpp
    lamm/global_fe_integrals.cpp
    lamm/hat_grid_solver.cpp
    lamm/nonideal_scheme.cpp
    lamm/reacting_solver.cpp
    lamm/reacting_step.cpp
    plot/residual_histogram.cpp
    plot/scan_colors.cpp
    plot/screen_button.cpp
    plot/winplot_curve.cpp
    plot/winplot_draw.cpp
    plot/winplot_overlay.cpp
    tests/app/calculators/boundary_element_results_test.cpp
    tests/app/calculators/sequence_calculator_test.cpp
    tests/app/commands/geometry_model_commands_test.cpp
    tests/app/commands/several_nonideal_fit_test.cpp
    tests/app/dialogs/physical_fields_test.cpp
    tests/app/wiring/generate_at_startup_test.cpp
    tests/app/wiring/generator_hooks_test.cpp
    tests/app/wiring/nonideal_polynomial_at_startup_test.cpp
    tests/app/wiring/regularization_misfit_at_startup_test.cpp
    tests/distributions/conti_fit_test.cpp
    tests/distributions/conti_run_accuracy_test.cpp
    tests/distributions/conti_run_test.cpp
    tests/distributions/neq_projection_test.cpp
    tests/equilibrium/hinge_point_test.cpp
    tests/equilibrium/planner_programme_test.cpp
    tests/fitting/discrete_fit_accuracy_test.cpp
    tests/fitting/fluorescence_accuracy_test.cpp
    tests/lamm/cosolute_test.cpp
    tests/lamm/default_scheme_accuracy_test.cpp
    tests/lamm/default_scheme_run_test.cpp
    tests/lamm/electrophoresis_accuracy_test.cpp
    tests/lamm/fixed_grid_solver_test.cpp
    tests/lamm/geometry_fe_integrals_test.cpp
    tests/lamm/lamm_threads_test.cpp
    tests/lamm/moving_frame_scheme_test.cpp
    tests/lamm/nonideal_scheme_test.cpp
    tests/lamm/solve_codes_progress_test.cpp
    tests/lamm/twisted_tridiagonal_test.cpp
    tests/numerics/error_box_test.cpp
    tests/plot/winplot_draw_test.cpp
)

# Marks the given sources that the list above names as compiled apart; called
# in the folder that adds the target, where source properties take effect.
function(velmor_compile_apart)
    foreach(_source ${ARGN})
        file(RELATIVE_PATH _relative ${PROJECT_SOURCE_DIR} ${_source})
        if(_relative IN_LIST VELMOR_SEPARATE_SOURCES)
            set_source_files_properties(${_source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
    endforeach()
endfunction()
