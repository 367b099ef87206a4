#pragma once
// ExtensionUtils: the toolbox of small helpers for text, numbers, dates, lists, colours and
// vectors. A namespace rather than a class of static functions, so each job keeps its own
// header; callers include this one and write ExtensionUtils::TruncateDecimal(...) and so on.

#include "util/compressed_text.h"
#include "util/date_utils.h"
#include "util/list_utils.h"
#include "util/number_utils.h"
#include "util/text_utils.h"
#include "util/vector_utils.h"
