/* The interpreter, compiled once with our configuration (DuktapeConfig.h). KORVAN_DUKTAPE_C is the
 * shipped source with a finer executor interrupt interval, prepared by blocks/CMakeLists.txt. */
#define DUK_COMPILING_DUKTAPE /* as the source itself does before reading the configuration */
#include "blocks/duktape/DuktapeConfig.h"
#include KORVAN_DUKTAPE_C
