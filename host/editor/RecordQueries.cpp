// The editor's exported functions that exchange one record each, from the table in RecordQueries.def.
#include "host/editor/Exports.h"
#include "host/editor/RecordQuery.h"
#include "host/editor/Store.h"

using namespace harnix::store;

extern "C" {
#include "host/editor/RecordQueries.def"
}  // extern "C"
