#pragma once

// The keys that a parameter file may set, in their fixed order: a key's position in the
// table decides where its value is stored.

enum MdsParamType {
    MDS_PARAM_INT = 0,
    MDS_PARAM_LONG = 1,
    MDS_PARAM_DOUBLE = 2,
    MDS_PARAM_NAME = 3, // one enumerated name, or one text when the key has no names
    MDS_PARAM_FLAGS = 4 // a set of enumerated flags
};

constexpr int MDS_PARAM_MAX_NAMES = 10;
constexpr int MDS_PARAM_COUNT = 50;

struct MdsParam {
    const char* key;
    int value_count;
    int value_type;
    double minimum; // both bounds 0: unbounded
    double maximum;
    int name_count;
    const char* names[MDS_PARAM_MAX_NAMES];
    int values[MDS_PARAM_MAX_NAMES];
};

// MDS_PARAM_COUNT entries and an end entry with an empty key.
extern const MdsParam mds_params[MDS_PARAM_COUNT + 1];

enum MdsParamKey {
    MDS_KEY_INTERACT_MODE = 4,
    MDS_KEY_OUTPUT_MODE = 5,
    MDS_KEY_DRAW_MODE = 6,
    MDS_KEY_PLOT_MODE = 7,
    MDS_KEY_OUTPUT_FILENAME = 8,
    MDS_KEY_SELECT_MODE = 9,
    MDS_KEY_BONDS_PER_DATUM = 10,
    MDS_KEY_DISTANCE_FUNCTION = 11,
    MDS_KEY_STRESS_FUNCTION = 12,
    MDS_KEY_STEP_FACTOR = 13,
    MDS_KEY_NOISE_FACTOR = 14,
    MDS_KEY_GEN_SCREEN_COORDS = 15,
    MDS_KEY_DISTANCE_EXPRESSION = 16,
    MDS_KEY_STRESS_EXPRESSION = 17,
    MDS_KEY_DISPLAY_DIMENSIONS = 18,
    MDS_KEY_MAXIMUM_ITERATION = 32,
    MDS_KEY_SAVE_FRAMES = 33,
    MDS_KEY_FRAME_BASE_FILENAME = 34,
    MDS_KEY_FIRST_FRAME_SAVED = 35,
    MDS_KEY_LAST_FRAME_SAVED = 36,
    MDS_KEY_SKIP_FRAMES = 37,
    MDS_KEY_DATA_SOURCE = 38,
    MDS_KEY_DATA_FILENAME = 39,
    MDS_KEY_NORMALIZE_FUNCTION = 40,
    MDS_KEY_INTERPOLATE = 41,
    MDS_KEY_NUM_INTERPOLATE_STEPS = 42,
    MDS_KEY_CLUSTER_PROBABILITY = 47,
    MDS_KEY_NUM_DATA_POINTS = 48,
    MDS_KEY_NUM_DATA_DIMS = 49
};

// Table index of the key (compared in lower case), or -1.
int find_config_key(const char* text);
// 1 with value set when the lower-cased text is one of the key's names; 1 with value
// unchanged when the key has no names; else 0.
int find_config_enum(const char* text, int key, int* value);
