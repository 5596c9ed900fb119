/*
 * Turns a waypoint action code into display text in two steps: the code, less the first code,
 * indexes a constant table of keys, and the key found there goes to text_lookup. A code outside
 * the table and a code with a null entry end in the same fixed string, so callers need no range
 * check of their own.
 */
#include "world/waypoint_texts.h"

#include "core/text_table.h"

namespace {

constexpr int waypoint_text_first_code = 176;
// The codes run from 176 to 176 + 70 - 1 = 245. Position alone ties a key to its code, since the
// numbers beside the entries are only comments: an entry added or dropped in the middle shifts
// every later code to a wrong key.
constexpr int waypoint_text_code_count = 70;

// Keys by code from 176; codes without a key (the empty place 200, 206, 232, 240, 241) hold null.
constexpr const char* waypoint_text_keys[waypoint_text_code_count] = {
    /* 176 */ "INFO_WS_COL_DRN5",
    /* 177 */ "INFO_WS_COL_DRN6",
    /* 178 */ "INFO_WS_COL_DRN7",
    /* 179 */ "INFO_WS_COL_DRN8",
    /* 180 */ "INFO_WS_COL_DRN9",
    /* 181 */ "INFO_WS_COL_DRN10",
    /* 182 */ "INFO_WS_COL_DRN11",
    /* 183 */ "INFO_WS_COL_DRN12",
    /* 184 */ "INFO_WS_COL_DRN13",
    /* 185 */ "INFO_WS_COL_DRN14",
    /* 186 */ "INFO_WS_COL_DRN15",
    /* 187 */ "INFO_WS_COL_DRN16",
    /* 188 */ "INFO_WS_COL_OC5",
    /* 189 */ "INFO_WS_COL_OC6",
    /* 190 */ "INFO_WS_COL_OC7",
    /* 191 */ "INFO_WS_COL_OC8",
    /* 192 */ "INFO_WS_COL_OC9",
    /* 193 */ "INFO_WS_COL_OC10",
    /* 194 */ "INFO_WS_COL_OC11",
    /* 195 */ "INFO_WS_COL_OC12",
    /* 196 */ "INFO_WS_COL_OC13",
    /* 197 */ "INFO_WS_COL_OC14",
    /* 198 */ "INFO_WS_COL_OC15",
    /* 199 */ "INFO_WS_COL_OC16",
    /* 200 */ nullptr,
    /* 201 */ "INFO_WS_PROCEED",
    /* 202 */ "INFO_WS_WAIT",
    /* 203 */ "INFO_WI_STRIKE",
    /* 204 */ "INFO_WI_INTERCEPT",
    /* 205 */ "INFO_WI_CAP",
    /* 206 */ nullptr,
    /* 207 */ "INFO_WI_SAD",
    /* 208 */ "INFO_WI_SEAD",
    /* 209 */ "INFO_WI_ESCORT",
    /* 210 */ "INFO_WI_PATROL",
    /* 211 */ "INFO_WI_REPEAT",
    /* 212 */ "INFO_WS_DEL_CARGO",
    /* 213 */ "INFO_WS_DEL_TEAM",
    /* 214 */ "INFO_WS_DEL_DRN",
    /* 215 */ "INFO_WS_DEL_ATV",
    /* 216 */ "INFO_WS_COL_CARGO",
    /* 217 */ "INFO_WS_COL_TEAM",
    /* 218 */ "INFO_WS_COL_DRN1",
    /* 219 */ "INFO_WS_COL_DRN2",
    /* 220 */ "INFO_WS_COL_DRN3",
    /* 221 */ "INFO_WS_COL_DRN4",
    /* 222 */ "INFO_WS_COL_OC1",
    /* 223 */ "INFO_WS_COL_OC2",
    /* 224 */ "INFO_WS_COL_OC3",
    /* 225 */ "INFO_WS_COL_OC4",
    /* 226 */ "INFO_WT_SAR",
    /* 227 */ "INFO_WT_RESUPPLY",
    /* 228 */ "INFO_WT_REFUEL",
    /* 229 */ "INFO_WT_REPAIR",
    /* 230 */ "INFO_WT_EXTRACT",
    /* 231 */ "INFO_WT_MINELAY",
    /* 232 */ nullptr,
    /* 233 */ "INFO_WT_TOW",
    /* 234 */ "INFO_WT_DEFEND",
    /* 235 */ "INFO_WT_CARGOSWEEP",
    /* 236 */ "INFO_WT_MINESWEEP",
    /* 237 */ "INFO_WS_HALT",
    /* 238 */ "INFO_WP_SHUTDOWN",
    /* 239 */ "INFO_WP_SILENT",
    /* 240 */ nullptr,
    /* 241 */ nullptr,
    /* 242 */ "INFO_WP_DETACH",
    /* 243 */ "INFO_WP_ORBIT",
    /* 244 */ "INFO_WP_DESTRUCT",
    /* 245 */ "INFO_WP_LAND",
};

}  // namespace

const char* waypoint_action_text(int code)
{
    const int n = code - waypoint_text_first_code;
    // The range test must come before the array access: codes 175 (n = -1) and 246 (n = 70) become
    // null without reading the table, while 203 gives n = 27, INFO_WI_STRIKE.
    const char* const key = n >= 0 && n < waypoint_text_code_count ? waypoint_text_keys[n] : nullptr;
    return key != nullptr ? text_lookup(key) : "UNASSIGNED";
}
