// The module's two exports and its way back to the host.
#pragma once

#include "runtime/records.h"

extern "C" {
// Filled by the host with the address of its service table.
extern HostImportRecord ImportTable;
// Defined by each gauge (see record_builders.h: module_linkage).
extern const ModuleLinkage Linkage;
}

void module_startup();
void module_shutdown();

// The host's service table entry at byte offset `offset`, or null while the
// host has not filled ImportTable (or left that entry empty).
const void* host_table_entry(unsigned offset);
