// Decoding of the console identification record.

#include "etalon.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace qrv {
namespace {

// A record from its 14 digit values (position 6 holds the letter itself),
// with the checksum computed here, independently of the code under test.
std::string Corps(const std::array<int, 14>& chiffres, char lettre) {
    std::string r;
    // Each digit d becomes the byte d + 37, so 0 gives 37 and 89 gives 126.
    for (std::size_t i = 0; i < chiffres.size(); ++i)
        r += i == 6 ? lettre : static_cast<char>(static_cast<unsigned char>(chiffres[i] + 37));
    return r;
}

std::string AvecChecksum(std::string corps) {
    // The checksum byte is the sum of all body bytes read as unsigned, modulo 90, plus 37, so it
    // always lies between 37 and 126.
    unsigned somme = 0;
    for (char c : corps) somme += static_cast<unsigned char>(c);
    corps += static_cast<char>(somme % 90 + 37);
    return corps;
}

// A full 15-byte record: 14 body bytes, then the checksum.
std::string Enregistrement(const std::array<int, 14>& chiffres, char lettre = 'V') {
    return AvecChecksum(Corps(chiffres, lettre));
}

//                               g0  g1  g2  j  m  a  L  n0 n1  n2  n3  c1  c2 yy
constexpr std::array<int, 14> kBase{73, 70, 83, 10, 1, 8, 0, 0, 5, 50, 13, 6, 86, 6};

std::array<int, 14> Avec(std::initializer_list<std::pair<int, int>> changes) {
    // A copy of kBase with the listed {position, digit} pairs changed.
    auto d = kBase;
    for (auto [pos, v] : changes) d[static_cast<std::size_t>(pos)] = v;
    return d;
}

TEST(DecodeEtalon, ConnuDOctetEnOctet) {
    // Console 286-0306, sensor V00450/13, calibrated 10/01/2008, gain 59.7683.
    const std::string r = "nkx/&-V%*W2+{+s";
    const auto v = DecodeEtalon(r);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Numero, "286-0306");
    EXPECT_EQ(v->Capteur, "V00450/13");
    EXPECT_EQ(v->DateEtalonnage, (DateCalendrier{2008, 1, 10}));
    EXPECT_DOUBLE_EQ(v->Gain, 59.7683);
    // The helpers' encoding of kBase agrees byte for byte with this known record.
    EXPECT_EQ(r, Enregistrement(kBase));
}

struct CasLecture {
    const char* nom;
    std::string enregistrement;
    // Expected console number. In the table, c2 = 85 gives 285, and c1 = 12, 23 and 24 show the
    // month wrapping at 12 while each further 12 adds 90 to the first part. The yy digit d gives
    // the year (97 + d) mod 100, so 0 gives 97 and 3 gives 00.
    const char* numero;
    // Expected sensor text: the letter, then n0..n3 read as one base-90 number. For example 0, 5,
    // 50, 13 gives 5×8100 + 50×90 + 13 = 45013, written 00450/13.
    const char* capteur;
    // Day j, month m and year 2000 + a, so a = 24 gives 2024.
    DateCalendrier date;
    // Expected gain: g0..g2 read in base 90, divided by 10000. For example 73, 70, 83 gives
    // 73×8100 + 70×90 + 83 = 597683, so 59.7683, and 89, 89, 89 gives 72.8999.
    double gain;
};

TEST(DecodeEtalon, Champs) {
    // Each case changes a few digits of kBase and recomputes the checksum, so only the decoding of
    // those digits is under test.
    const std::vector<CasLecture> cas = {
        {"numero bas 85, mois 6", Enregistrement(Avec({{11, 6}, {12, 85}})), "285-0306", "V00450/13", {2008, 1, 10}, 59.7683},
        {"numero bas 85, 12 : mois 12", Enregistrement(Avec({{11, 12}, {12, 85}})), "285-0312", "V00450/13", {2008, 1, 10}, 59.7683},
        {"numero bas 85, 24 : 375 mois 12", Enregistrement(Avec({{11, 24}, {12, 85}})), "375-0312", "V00450/13", {2008, 1, 10}, 59.7683},
        {"numero bas 85, 23 : 375 mois 11", Enregistrement(Avec({{11, 23}, {12, 85}})), "375-0311", "V00450/13", {2008, 1, 10}, 59.7683},
        {"annee console chiffre 0", Enregistrement(Avec({{13, 0}})), "286-9706", "V00450/13", {2008, 1, 10}, 59.7683},
        {"annee console chiffre 1", Enregistrement(Avec({{13, 1}})), "286-9806", "V00450/13", {2008, 1, 10}, 59.7683},
        {"annee console chiffre 2", Enregistrement(Avec({{13, 2}})), "286-9906", "V00450/13", {2008, 1, 10}, 59.7683},
        {"annee console chiffre 3", Enregistrement(Avec({{13, 3}})), "286-0006", "V00450/13", {2008, 1, 10}, 59.7683},
        {"plus grand numero, octets au-dela de 127", Enregistrement(Avec({{11, 96}, {12, 89}, {13, 2}, {5, 99}})), "919-9912",
         "V00450/13", {2099, 1, 10}, 59.7683},
        {"capteur Z et plus grand numero", Enregistrement(Avec({{7, 13}, {8, 64}, {9, 51}, {10, 9}}), 'Z'), "286-0306",
         "Z99999/99", {2008, 1, 10}, 59.7683},
        {"capteur zero", Enregistrement(Avec({{7, 0}, {8, 0}, {9, 0}, {10, 0}}), 'A'), "286-0306", "A00000/00", {2008, 1, 10},
         59.7683},
        {"gain maximal", Enregistrement(Avec({{0, 89}, {1, 89}, {2, 89}})), "286-0306", "V00450/13", {2008, 1, 10}, 72.8999},
        {"gain nul", Enregistrement(Avec({{0, 0}, {1, 0}, {2, 0}})), "286-0306", "V00450/13", {2008, 1, 10}, 0.0},
        {"29 fevrier bissextile", Enregistrement(Avec({{3, 29}, {4, 2}, {5, 24}})), "286-0306", "V00450/13", {2024, 2, 29}, 59.7683},
        {"31 decembre", Enregistrement(Avec({{3, 31}, {4, 12}, {5, 0}})), "286-0306", "V00450/13", {2000, 12, 31}, 59.7683},
        // Bytes below 37 read as the digit 0 (and still count in the checksum).
        {"octets sous 37", [] {
             std::string c = Corps(Avec({{12, 0}, {7, 0}}), 'V');
             // Byte 1 and '$' (36) both lie below 37; the checksum is computed after the change,
             // so the record stays valid.
             c[12] = '\x01';
             c[7] = '$';
             return AvecChecksum(c);
         }(),
         "200-0306", "V00450/13", {2008, 1, 10}, 59.7683},
        // Digits beyond 89 (bytes up to 255) still decode by the same rule and
        // only widen the texts; the letter byte reads as a Windows-1252 character.
        {"chiffres hors base 90, 33 octets",
         std::string("~mE,&-") + std::string(18, '\xff') + "X%ER]==-h", "2038-21502", "\xC3\xBF" "1607076/38",
         {2008, 1, 7}, 72.7412},
        {"lettre hors ASCII", Enregistrement(kBase, '\x80'), "286-0306", "\xE2\x82\xAC" "00450/13", {2008, 1, 10}, 59.7683},
        // A longer record decodes positions 0 to 13; its last byte is the
        // checksum of everything before it.
        {"enregistrement de 20 octets", AvecChecksum(Corps(kBase, 'V') + "abcde"), "286-0306", "V00450/13", {2008, 1, 10}, 59.7683},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto v = DecodeEtalon(c.enregistrement);
        // ASSERT_TRUE leaves the whole test at the first case that fails to decode; SCOPED_TRACE
        // names that case.
        ASSERT_TRUE(v);
        EXPECT_EQ(v->Numero, c.numero);
        EXPECT_EQ(v->Capteur, c.capteur);
        EXPECT_EQ(v->DateEtalonnage, c.date);
        EXPECT_DOUBLE_EQ(v->Gain, c.gain);
    }
}

TEST(DecodeEtalon, Illisible) {
    const std::string bon = Enregistrement(kBase);
    std::string checksumPlus = bon;
    // Changing only the checksum by one in either direction must be rejected.
    ++checksumPlus.back();
    std::string checksumMoins = bon;
    --checksumMoins.back();
    std::string champModifie = bon;
    // A body byte is changed without recomputing the checksum.
    ++champModifie[8];
    // 14 bytes whose last byte is the right checksum of the 13 before it.
    const std::string quatorze = AvecChecksum(bon.substr(0, 13));
    // A 16-byte record whose byte 14 would be right for 15 bytes.
    const std::string seize = bon + "A";

    // Every record here must be refused: too short, a wrong checksum, the checksum in the wrong
    // place, or a date that does not exist. That includes 29 February 2023 and a day byte below
    // 37, which reads as day 0.
    const std::vector<std::pair<const char*, std::string>> cas = {
        {"vide", ""},
        {"14 octets", bon.substr(0, 14)},
        {"14 octets avec checksum juste", quatorze},
        {"checksum + 1", checksumPlus},
        {"checksum - 1", checksumMoins},
        {"champ modifie", champModifie},
        {"16 octets, checksum en position 14", seize},
        {"jour 0", Enregistrement(Avec({{3, 0}}))},
        {"31 fevrier", Enregistrement(Avec({{3, 31}, {4, 2}}))},
        {"29 fevrier non bissextile", Enregistrement(Avec({{3, 29}, {4, 2}, {5, 23}}))},
        {"31 avril", Enregistrement(Avec({{3, 31}, {4, 4}}))},
        {"mois 0", Enregistrement(Avec({{4, 0}}))},
        {"mois 13", Enregistrement(Avec({{4, 13}}))},
        {"jour sous 37", [] {
             std::string c = Corps(kBase, 'V');
             c[3] = '\x10';
             return AvecChecksum(c);
         }()},
    };
    for (const auto& [nom, r] : cas) {
        SCOPED_TRACE(nom);
        EXPECT_FALSE(DecodeEtalon(r));
    }
}

TEST(DecodeEtalon, ValeursSansConsole) {
    const ValeursConsole v = ValeursSansConsole();
    EXPECT_EQ(v.Numero, "");
    EXPECT_EQ(v.Capteur, "");
    EXPECT_EQ(v.DateEtalonnage, (DateCalendrier{2000, 1, 1}));
    EXPECT_EQ(v.Gain, 1.0);
}

}  // namespace
}  // namespace qrv
