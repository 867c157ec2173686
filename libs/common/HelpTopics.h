#pragma once
// Help topics: every dialog and window passes an integer topic id to OpenHelpTopic, which opens
// that topic's page of the help. The help is a folder of HTML pages, "help" inside the installed
// data folder. Plant dialogs pass their topology code as the topic id, so ids 21 to 36 double as
// topology codes.
#include "platform/base/String.h"

#include <map>

// Topic id -> page file name inside the help folder, built on first use. Ids 0 and 1 have no page
// of their own: they open the help at its default page. A lookup of an id that the table does not
// hold gives an empty page and adds an empty entry under that id.
std::map<int, CString>& HelpTopicMap();

// The help folder: "help" in the installed data folder.
CString GetHelpFolder();

// Asks the help viewer for the page of the topic; an empty page asks for the help's default
// page. When the help folder or the page is missing it says so in an error message box, naming
// the missing folder or file, and opens nothing.
void OpenHelpTopic(int topicId);
