/*
 * Holds the table of parameter keys, each with its value count, type, bounds and enumerated names
 * and codes, and looks keys and names up in it whatever their case. A reader first gets a key's
 * index from find_config_key, since that index fixes where the value goes. It then passes the
 * index to find_config_enum to turn a word into its code; keys without names accept any word
 * there. Several names may share one code: yes, true, on and enabled all give 1.
 */
#include "layout/MdsParams.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

// An upper bound far above any count the LONG and INT keys take. It is given so that keys with a
// minimum of 0 do not have both bounds 0, which the header reads as unbounded.
constexpr double kHuge = 999999999999999.0;

} // namespace

// clang-format off
const MdsParam mds_params[MDS_PARAM_COUNT + 1] = {
    {"window_width", 1, MDS_PARAM_INT, 400, 1000, 0, {}, {}},
    {"window_height", 1, MDS_PARAM_INT, 400, 1000, 0, {}, {}},
    {"graph_width", 1, MDS_PARAM_INT, 100, 500, 0, {}, {}},
    {"graph_height", 1, MDS_PARAM_INT, 100, 500, 0, {}, {}},
    {"interact_mode", 1, MDS_PARAM_NAME, 0, 0, 4, {"rotate", "pan", "zoom", "select"}, {0, 1, 2, 3}},
    {"output_mode", 2, MDS_PARAM_FLAGS, 0, 0, 2, {"text", "graphics"}, {1, 2}},
    {"draw_mode", 10, MDS_PARAM_FLAGS, 0, 0, 10,
     {"dots", "lines", "trace", "labels", "bonds", "links", "spheres", "axes", "unit", "bounds"},
     {1, 2, 4, 8, 16, 32, 64, 128, 256, 512}},
    {"plot_mode", 3, MDS_PARAM_FLAGS, 0, 0, 4, {"none", "stress", "shepard", "correlation"},
     {0, 1, 2, 4}},
    {"output_filename", 1, MDS_PARAM_NAME, 0, 0, 0, {}, {}},
    {"select_mode", 1, MDS_PARAM_NAME, 0, 0, 2, {"top_ten", "random"}, {0, 1}},
    {"bonds_per_datum", 1, MDS_PARAM_LONG, 2, kHuge, 0, {}, {}},
    {"distance_function", 1, MDS_PARAM_NAME, 0, 0, 5,
     {"euclidian", "manhattan", "cosine", "correlation", "minkowski"}, {0, 1, 2, 3, 4}},
    {"stress_function", 1, MDS_PARAM_NAME, 0, 0, 7,
     {"kruskal1", "kruskal2", "lingoes", "sammon", "j_ee", "j_ff", "j_ef"}, {0, 1, 2, 3, 4, 5, 6}},
    {"step_factor", 1, MDS_PARAM_DOUBLE, 1, 3, 0, {}, {}},
    {"noise_factor", 1, MDS_PARAM_DOUBLE, 0, 1, 0, {}, {}},
    {"gen_screen_coords", 1, MDS_PARAM_NAME, 0, 0, 3, {"random", "variance", "data"}, {0, 1, 2}},
    {"distance_expression", 1, MDS_PARAM_NAME, 0, 0, 0, {}, {}},
    {"stress_expression", 1, MDS_PARAM_NAME, 0, 0, 0, {}, {}},
    {"display_dimensions", 1, MDS_PARAM_INT, 1, 8, 0, {}, {}},
    {"viewplane_minimum", 2, MDS_PARAM_DOUBLE, 0, 0, 0, {}, {}},
    {"viewplane_maximum", 2, MDS_PARAM_DOUBLE, 0, 0, 0, {}, {}},
    {"eye_point", 3, MDS_PARAM_DOUBLE, 0, 0, 0, {}, {}},
    {"lookat_point", 3, MDS_PARAM_DOUBLE, 0, 0, 0, {}, {}},
    {"up_vector", 3, MDS_PARAM_DOUBLE, 0, 0, 0, {}, {}},
    {"eye_to_viewplane", 1, MDS_PARAM_DOUBLE, 0.1, 40, 0, {}, {}},
    {"eye_to_front_clip", 1, MDS_PARAM_DOUBLE, 0.1, 40, 0, {}, {}},
    {"eye_to_back_clip", 1, MDS_PARAM_DOUBLE, 0.1, 40, 0, {}, {}},
    {"light_point", 3, MDS_PARAM_DOUBLE, 0, 0, 0, {}, {}},
    {"radius", 1, MDS_PARAM_DOUBLE, 1, 40, 0, {}, {}},
    {"ambient_rgb", 3, MDS_PARAM_DOUBLE, 0, 1, 0, {}, {}},
    {"diffuse_rgb", 3, MDS_PARAM_DOUBLE, 0, 1, 0, {}, {}},
    {"specular_rgb", 3, MDS_PARAM_DOUBLE, 0, 1, 0, {}, {}},
    {"maximum_iteration", 1, MDS_PARAM_LONG, 0, kHuge, 0, {}, {}},
    {"save_frames", 1, MDS_PARAM_NAME, 0, 0, 8,
     {"yes", "no", "true", "false", "on", "off", "enabled", "disabled"}, {1, 0, 1, 0, 1, 0, 1, 0}},
    {"frame_base_filename", 1, MDS_PARAM_NAME, 0, 0, 0, {}, {}},
    {"first_frame_saved", 1, MDS_PARAM_LONG, 0, kHuge, 0, {}, {}},
    {"last_frame_saved", 1, MDS_PARAM_LONG, 0, kHuge, 0, {}, {}},
    {"skip_frames", 1, MDS_PARAM_INT, 0, kHuge, 0, {}, {}},
    {"data_source", 1, MDS_PARAM_NAME, 0, 0, 8,
     {"no_data", "from_file", "sim_tri", "sim_cube", "sim_hypercube", "sim_cluster", "sim_tetra",
      "sim_tetrahedron"},
     {0, 1, 2, 3, 4, 5, 6, 6}},
    {"data_filename", 1, MDS_PARAM_NAME, 0, 0, 0, {}, {}},
    {"normalize_function", 1, MDS_PARAM_NAME, 0, 0, 4,
     {"none", "scale", "subtract_mean", "unit_variance"}, {0, 1, 2, 3}},
    {"interpolate", 1, MDS_PARAM_NAME, 0, 0, 8,
     {"yes", "no", "true", "false", "on", "off", "enabled", "disabled"}, {1, 0, 1, 0, 1, 0, 1, 0}},
    {"num_interpolate_steps", 1, MDS_PARAM_INT, 0, 10, 0, {}, {}},
    {"back_color", 3, MDS_PARAM_INT, 0, 255, 0, {}, {}},
    {"axis_color", 3, MDS_PARAM_INT, 0, 255, 0, {}, {}},
    {"low_stress_color", 3, MDS_PARAM_INT, 0, 255, 0, {}, {}},
    {"high_stress_color", 3, MDS_PARAM_INT, 0, 255, 0, {}, {}},
    {"cluster_probability", 1, MDS_PARAM_DOUBLE, 0, 1, 0, {}, {}},
    {"num_data_points", 1, MDS_PARAM_LONG, 1, kHuge, 0, {}, {}},
    {"num_data_dims", 1, MDS_PARAM_LONG, 1, kHuge, 0, {}, {}},
    {"", 0, 0, 0, 0, 0, {}, {}},
};
// clang-format on

namespace {

// Each char goes to tolower as unsigned char, because a negative char other than EOF is undefined
// there. Every key and name in the table is lower case, so comparing this copy matches input
// written in any case.
std::string lower_copy(const char* text) {
    std::string lower(text);
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

} // namespace

// Null gives -1, like an unknown key. Example: "Window_Width" lowers to "window_width" and returns
// 0.
int find_config_key(const char* text) {
    if (!text) {
        return -1;
    }
    std::string lower = lower_copy(text);
    // The scan stops at the end entry, whose key is empty. A key must match whole, so a prefix
    // such as "window" finds nothing.
    for (int k = 0; mds_params[k].key[0] != '\0'; ++k) {
        if (lower == mds_params[k].key) {
            return k;
        }
    }
    return -1;
}

// The range check comes before the table is indexed, so passing on a -1 from find_config_key
// returns 0 here.
int find_config_enum(const char* text, int key, int* value) {
    if (!text || key < 0 || key >= MDS_PARAM_COUNT) {
        return 0;
    }
    const MdsParam& param = mds_params[key];
    // Keys with no names take any text and leave value as it was. This covers the numeric keys and
    // the free-text ones such as file names.
    if (param.name_count == 0) {
        return 1;
    }
    std::string lower = lower_copy(text);
    for (int k = 0; k < param.name_count; ++k) {
        // The first matching name wins. For save_frames, "ON" lowers to "on", which is name 4, and
        // sets value to 1.
        if (lower == param.names[k]) {
            *value = param.values[k];
            return 1;
        }
    }
    // Reached only when the key has names and none of them matches; value is left unchanged.
    return 0;
}
