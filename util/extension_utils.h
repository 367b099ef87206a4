#pragma once
// ExtensionUtils: the toolbox of small helpers for text, numbers, dates, lists, colours,
// vectors, scene objects, particle emitters and delayed calls. A namespace rather than a class
// of static functions, so each job keeps its own header; callers include this one and write
// ExtensionUtils::TruncateDecimal(...) and so on.

#include "util/compressed_text.h"
#include "util/date_utils.h"
#include "util/delayed_call.h"
#include "util/list_utils.h"
#include "util/number_utils.h"
#include "util/scene_utils.h"
#include "util/text_utils.h"
#include "util/vector_utils.h"
