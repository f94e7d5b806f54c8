#pragma once
// Types that the rows of pcb/PcbApiTable.def refer to; include before expanding the table.

#include <cstdint>
