#pragma once
// The report on a Qt printer: the printer's page as the engine lays pages
// out on it (also for the preview), and the job loop of imprimer.h on the
// printer, with the range's order reversed on demand.

#include "imprimer.h"

class QPrinter;

namespace qrv {

// Turns the printer to portrait and reads its resolution, where its
// printable area lies on the paper, and both sizes.
Metrique MetriqueImprimante(QPrinter& imprimante);

// Returns false when the operator stopped the job. Throws what drawing
// throws, after ending the printer document (the pages already sent stay).
bool ImprimeSurImprimante(const TravailRapport& travail, QPrinter& imprimante, Progression& progression);

}  // namespace qrv
