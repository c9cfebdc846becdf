// make_manpage: writes the manual page brickfire(6) from the game's own option table, so the
// page lists exactly the options that --help lists.
//
//   make_manpage VERSION FILE

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "app/command_line.h"

namespace {

// Text for roff: backslashes and hyphens escaped, and no line may start with a control dot or
// apostrophe.
std::string Roff(std::string_view text) {
  std::string out;
  bool lineStart = true;
  for (const char c : text) {
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else if (c == '\n') {
      out += ' ';  // the help's line breaks are for a terminal; roff fills its own
    } else {
      out += c;
    }
    lineStart = false;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_manpage VERSION FILE\n");
    return 2;
  }
  std::string page;
  // Appended piece by piece: GCC 12 warns falsely on a literal + a temporary string.
  page += ".TH BRICKFIRE 6 \"\" \"Brickfire ";
  page += Roff(argv[1]);
  page += "\" \"Games\"\n";
  page += ".SH NAME\nbrickfire \\- tank battles on brick and steel maps\n";
  page += ".SH SYNOPSIS\n.B brickfire\n[\\fIoptions\\fR]\n";
  page +=
      ".SH DESCRIPTION\n"
      "Drive a tank across a grid map of brick, steel, water and trees, guard the castle at "
      "the bottom of the map and destroy each stage's twenty enemy tanks. One hundred "
      "stages, power\\-ups, lives and levels.\n"
      ".PP\n"
      "Arrows or WASD drive, Space or J fires, Escape pauses and goes back; a game "
      "controller and touch work too. F11 toggles full screen, F12 saves a screenshot and "
      "F9 the last battle's replay.\n";
  page += ".SH OPTIONS\n";
  for (const bf::CommandLine::Option& o : bf::CommandLine::Options()) {
    page += ".TP\n\\fB";
    page += Roff(o.name);
    page += "\\fR";
    if (o.value) {
      page += " \\fI";
      page += Roff(o.value);
      page += "\\fR";
    }
    page += '\n';
    page += Roff(o.help);
    page += '\n';
  }
  page +=
      ".SH FILES\n"
      ".TP\n.I ~/.local/share/brickfire/\n"
      "preferences, best scores and settings (prefs.json), the log (brickfire.log), "
      "screenshots, replays and the recorded events\n";
  page +=
      ".SH ENVIRONMENT\n"
      ".TP\n.B BRICKFIRE_DATA_DIR\nthe data folder, as \\fB\\-\\-data\\-dir\\fR\n"
      ".TP\n.B BRICKFIRE_CONFIG_URL\nas \\fB\\-\\-config\\-url\\fR\n"
      ".TP\n.B BRICKFIRE_ANALYTICS_URL\nas \\fB\\-\\-analytics\\-url\\fR\n";
  std::ofstream out(argv[2], std::ios::binary);
  out << page;
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_manpage: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
