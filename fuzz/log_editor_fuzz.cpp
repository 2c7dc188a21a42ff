// The log editor driven by any keys over a small log: the program never ends, every QSO
// line stays 87 columns, and the log on disk is the in-memory log written out.
#include "fuzz/fuzz_folder.h"
#include "logger/app/tavrix.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* const keys[] = {
        "Up",        "Down",     "PgUp",      "PgDn",      "Home",   "End",       "Left",  "Right",
        "Ctrl+Home", "Ctrl+End", "Ctrl+PgUp", "Ctrl+PgDn", "Space",  "Backspace", "Del",   "Ctrl+Y",
        "Alt+Y",     "Enter",    "Esc",       "Alt+E",     "0",      "1",         "5",     "9",
        ".",         "/",        "?",         "A",         "C",      "H",         "P",     "S",
        "W",         "Z",        "Tab",       "Ins",       "Ctrl+U", "Alt+U",     "Alt+B", "Alt+M"};
    platform::SimBackend& sim = fuzz::freshRun();
    std::filesystem::copy_file(std::string(TAVRIX_DATA_DIR) + "/Texts.lst", "Texts.lst",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove("DL1ABC.LOG");
    std::filesystem::remove("TAVRIX.INI");
    sim.type(" dl1abc\ry\rJo\r\rStreet\r\r\r\rn").after(100).keys("Alt+M");
    sim.type("LY2AA 1+OH2BH 2+ES1AB 3+");
    sim.keys("Alt+E");
    for (size_t i = 0; i < size && i < 200; ++i)
        sim.keys(keys[data[i] % (sizeof keys / sizeof keys[0])]);
    sim.keys("Esc");  // the editor, if open, is left: the log is written out then
    try {
        platform::runProgram(sim, "tavrix", tavrix::runTavrix);
        __builtin_trap();  // no key of the list ends the program
    } catch (const platform::ScriptEnd&) {
    }
    if (!fuzz::logIsTheInMemoryLog(tavrix::logBook().records(), false)) __builtin_trap();
    return 0;
}
