#pragma once
// The picture library's lookups.

// The resource id of the metafile of a picture code; 0 for a code the library does not hold.
int GetEmfID(int code);
