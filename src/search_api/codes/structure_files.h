// Search codes that open, write and remove the files in which structures are stored.
#pragma once

#include "search_api/request.h"

namespace radida::api {

// The request's numbers points to the slot.
Status open_structure_slot(Engine& engine, Request& request);
Status close_structure_slot(Engine& engine, Request& request);

/// The text names the target, by a number or a quoted path, and then optionally a quoted name.
Status transfer_structure(Engine& engine, Request& request);
Status copy_to_temporary_store(Engine& engine, Request& request);

// ref_locator names the store by its kind, and the file by its number.
Status delete_store_file(Engine& engine, Request& request);
Status store_file_path(Engine& engine, Request& request);

Status build_structure_indexes(Engine& engine, Request& request);

// For the other handlers of structure codes.

/// The file in the request's slot. Null without a slot, and for one that is free or that was not
/// filled by us.
chem::SlotFile* slot_file(Engine& engine, const Request& request);

/// Writes into the request's slot which files it now stands for.
void fill_slot(const Request& request, chem::SlotFile& file);

/// Into ref_locator, and into the request's spectrum if it has one.
void return_structure_ref(Request& request, StructureRef ref);

}  // namespace radida::api
