#pragma once
// The plant factory: the one place that knows which plant class serves which type id.
class CPlant;

// A new plant of the class that serves the type id, with its element type id set to that id. An id
// without a class (0, 44, ...) gives a plain, inert CPlant carrying the id. The caller owns the
// object and deletes it through the virtual destructor; null when it cannot be allocated.
CPlant* CreatePlant(int typeId);
