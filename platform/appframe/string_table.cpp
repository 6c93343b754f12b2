/*
 * Looks up the program's texts by number in a compile-time array, using a binary search that
 * depends on the entries being in ascending order. The results are views of string literals, so
 * nothing has to be freed and they stay valid for the whole run.
 */
#include "platform/appframe/string_table.h"

#include <algorithm>
#include <iterator>

namespace appframe {
namespace {

struct StringEntry {
  unsigned id;
  std::string_view text;  // Windows-1252
};

// Sorted by number. Command prompts: status bar text, then after "\n" the tooltip.
constexpr StringEntry kStringTable[] = {
    {128, "Varnock2\n\nVarnock2\n\n\nVarnock2.Document\nVarnock2.Document"},
    {57344, "Varnock2"},
    {57345, "Bereit"},
    {57600, "Erstellt ein neues Dokument.\nNeu"},
    {57601, "\xD6" "ffnet ein vorhandenes Dokument.\n\xD6" "ffnen"},
    {57603, "Speichert das aktive Dokument.\nSpeichern"},
    {57604, "Speichert das aktive Dokument unter einem neuem Namen.\nSpeichern unter"},
    {57612, "Sendet das aktive Dokument per E-Mail.\nNachricht senden"},
    {57634, "Kopiert die Auswahl in die Zwischenablage.\nKopieren"},
    {57635, "\xDC" "bertr\xE4gt die Auswahl in die Zwischenablage.\nAusschneiden"},
    {57637, "F\xFCgt den Inhalt der Zwischenablage ein.\nEinf\xFCgen"},
    {57643, "Macht den letzten Vorgang r\xFC" "ckg\xE4ngig.\nR\xFC" "ckg\xE4ngig"},
    {57664, "Zeigt Programm-, Versions- und Copyrightinformationen an.\nInfo"},
    {57665, "Beendet die Anwendung und fordert zum Speichern der Dokumente auf.\nBeenden"},
    {59137, "UF"},
    {59138, "NUM"},
    {59139, "RF"},
    {59392, "Blendet die Symbolleiste ein oder aus.\nSymbolleiste"},
    {59393, "Blendet die Statusleiste ein oder aus.\nStatusleiste"},
    {61840, "Unable to load mail system support."},
    {61841, "Mail system DLL is invalid."},
    {61842, "Send Mail failed to send message."},
};

// An entry added out of order stops the build here, because the binary search could otherwise miss
// it. Equal neighbours pass the check, so a repeated number would compile and the lookup would
// return the first of them.
static_assert(std::is_sorted(std::begin(kStringTable), std::end(kStringTable),
                             [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; }));

}  // namespace

std::string_view LoadAnsiString(unsigned id) {
  const auto* entry = std::lower_bound(std::begin(kStringTable), std::end(kStringTable), id,
                                       [](const StringEntry& e, unsigned wanted) { return e.id < wanted; });
  // The search yields the first entry whose number is not below the wanted one. For 100 that is
  // entry 128, so the numbers differ and the result is empty; 99999 runs past the end.
  if (entry == std::end(kStringTable) || entry->id != id) return {};
  return entry->text;
}

}  // namespace appframe
