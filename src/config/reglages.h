#pragma once
// The settings store: one value per key of "Configuration.ini", with the
// width the program holds it in, plus the accreditation logo bytes.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qrv {

struct Reglages {
    // [Repertoires]
    std::string Rapports;  // dossier folder, always ends with the separator
    std::string Base;      // program folder; written at every save, never read back
    // [Peripheriques]
    bool SerieTest = false;
    // [IMPRESSION]
    std::uint16_t Marge = 10;
    std::uint16_t MargeH = 10;
    std::int32_t PremierePage = 1;
    std::uint8_t TaillePolices = 100;
    std::string Organisme = "ORVALINEX";
    std::int32_t NombreSignatures = 3;
    // [SERIE]
    std::uint8_t Port = 0;      // 0..3 = COM1..COM4
    std::uint8_t StopBits = 0;  // 0 one, 1 one and a half, 2 two
    std::uint8_t Parite = 2;    // 0 even, 1 odd, 2 none
    std::int32_t Debit = 9600;
    std::uint8_t DataBits = 4;  // 0..4 = 4..8 data bits
    std::uint16_t FrequenceAcquisition = 100;
    std::array<std::string, 4> Peripheriques;  // keys COM1..COM4: device of each port, empty = /dev/ttySn
    // [ZIP]
    std::string Drive;
    // [SIGNATAIRES]
    std::string NomEtabli, NomVerifie, NomApprouve;
    // [ADRESSES]
    std::string Cartouche1 = "<Nom de la Société>";
    std::string Cartouche2 = "<Adresse de la société>";
    std::string Cartouche3 = "<Téléphone et fax de la société>";
    std::string Pages1 = "<Nom de la Société>";
    std::string Pages2 = "<Adresse de la société>";
    // [Rapport]
    bool Cartouche = true;
    bool TableauRecap = true;
    bool ResultatEssai = true;
    bool HeureEssai = true;
    // [Testeur]
    std::int32_t PressionMaxDegonflage = 15;
    // [Cofrac]
    bool RapportCofrac = false;
    std::string NumeroAccreditation = "X-XXXX";
    std::vector<std::string> Mentions;  // at most 255 lines

    std::string LogoCofrac;          // raw image bytes (JPEG or BMP) in use
    std::string LogoCofracEnAttente; // chosen in the dialog, stored at its OK

    Reglages();  // every default of the table, Rapports and Drive included
};

}  // namespace qrv
