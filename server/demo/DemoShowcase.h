#pragma once
// What an administrator may customise without changing the program, set up in the demo company so
// that scripts/run shows it at once: colour management switched on for QV, two user-defined fields
// (a default for new codes and a count the server computes from the short name) with the company's
// labels, and a layout of PTCI08 that relabels the short name and moves the remark onto the footer.
// The colour rules and the link of PTCI08 belong to the plain demo data. The tests' installations
// go without these, so that each test states the customisation it needs.

namespace server {

class Backend;

/// Writes the showcase into the demo installation's databases, which hold the demo data.
void SeedDemoShowcase(Backend& backend);

}  // namespace server
