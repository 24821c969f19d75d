#include <gtest/gtest.h>

#include "transportscript.h"

using namespace qrv;

namespace {

std::vector<PassageOctets> Lu(std::string_view texte) {
    std::string erreur;
    auto p = LitJournal(texte, erreur);
    EXPECT_TRUE(p) << erreur;
    return p.value_or(std::vector<PassageOctets>{});
}

}  // namespace

TEST(JournalOctets, LineShowsTimeDirectionHexAndText) {
    EXPECT_EQ(LigneJournal({1520, Sens::VersConsole, "$1ND\r"}), "1520 > 24 31 4E 44 0D  \"$1ND\\r\"");
    EXPECT_EQ(LigneJournal({7, Sens::DeConsole, "\xC8\"\\\n"}), "7 < C8 22 5C 0A  \"\\xC8\\\"\\\\\\n\"");
}

TEST(JournalOctets, EveryByteComesBack) {
    std::string tous;
    for (int b = 0; b < 256; ++b) tous += static_cast<char>(b);
    const std::vector<PassageOctets> journal{{0, Sens::VersConsole, tous}, {1500, Sens::DeConsole, "*95.0\r"}};
    std::string texte = "# a session\n\n";
    for (const auto& p : journal) texte += LigneJournal(p) + "\r\n";
    EXPECT_EQ(Lu(texte), journal);
}

TEST(JournalOctets, UnreadableLinesAreNamed) {
    for (const char* ligne : {"12 = 41", "12 > 4", "12 > 4G", "x12 > 41", "12 >", "12 > \"A\"",
                              "1234567890123456 > 41"}) {
        std::string erreur;
        EXPECT_FALSE(LitJournal(std::string("0 < 41\n") + ligne + "\n", erreur)) << ligne;
        EXPECT_EQ(erreur, std::string("line 2: ") + ligne);
    }
}

// Bytes and the timer come in the order of their instants, bytes first on
// the same millisecond; a handler that waits moves the clock on.
TEST(TransportScript, EventsInTheOrderOfTheirInstants) {
    TransportScript t;
    std::vector<std::string> vu;
    t.SurReception([&](std::string_view o) { vu.push_back(std::to_string(t.Maintenant()) + " " + std::string(o)); });
    t.SurEcheance([&] {
        vu.push_back(std::to_string(t.Maintenant()) + " tick");
        t.Attendre(50);  // meanwhile the bytes of 120 arrive
    });
    ASSERT_TRUE(t.Ouvre());
    t.Programme(100, "B");
    t.Programme(120, "C");
    t.Programme(30, "A");
    t.ArmeMinuterie(100);
    t.Attendre(100);
    EXPECT_EQ(vu, (std::vector<std::string>{"30 A", "100 B", "100 tick", "120 C"}));
    EXPECT_EQ(t.Maintenant(), 150);
    EXPECT_FALSE(t.EcheanceMinuterie());
}

TEST(TransportScript, ClosedOrUnpluggedLosesBytes) {
    TransportScript t;
    std::string recu;
    t.SurReception([&](std::string_view o) { recu += o; });
    std::vector<PassageOctets> journal;
    t.SurJournal([&](const PassageOctets& p) { journal.push_back(p); });
    EXPECT_FALSE(t.Ecrit("A"));  // not open
    ASSERT_TRUE(t.Ouvre());
    t.Programme(0, "x");
    t.VideEntree();  // arrived, not handed over: dropped
    EXPECT_EQ(t.OctetsJetes(), 1u);
    t.Programme(10, "y");
    t.Ferme();
    t.Attendre(10);
    ASSERT_TRUE(t.Ouvre());
    t.Programme(5, "z");
    t.Attendre(5);
    EXPECT_TRUE(t.Ecrit("B"));
    t.Debranche();
    EXPECT_FALSE(t.EstOuvert());
    EXPECT_FALSE(t.Ouvre());
    EXPECT_FALSE(t.Ecrit("C"));
    t.Rebranche();
    EXPECT_TRUE(t.Ouvre());
    EXPECT_EQ(recu, "z");
    EXPECT_EQ(t.Envoye(), "B");
    EXPECT_EQ(journal, (std::vector<PassageOctets>{{15, Sens::DeConsole, "z"}, {15, Sens::VersConsole, "B"}}));
}

// Playback: each recorded reception comes as long after the program's write
// as it came then; the first write that differs is named.
TEST(RejeuJournal, RepliesFollowTheProgramsWrites) {
    const auto journal = Lu("0 > 41 42\n20 < 61\n25 < 62\n1000 > 43\n1001 < 63\n");
    TransportScript t;
    RejeuJournal rejeu(journal);
    t.Relie(&rejeu);
    std::vector<PassageOctets> vu;
    t.SurJournal([&](const PassageOctets& p) { vu.push_back(p); });
    ASSERT_TRUE(t.Ouvre());
    t.Attendre(300);
    t.Ecrit("A");
    t.Attendre(100);
    EXPECT_EQ(t.Envoye(), "A");
    t.Ecrit("B");  // the write of "AB" made in two
    t.Attendre(100);
    t.Ecrit("C");
    t.Attendre(100);
    EXPECT_TRUE(rejeu.Termine());
    EXPECT_EQ(vu, (std::vector<PassageOctets>{{300, Sens::VersConsole, "A"},
                                              {400, Sens::VersConsole, "B"},
                                              {420, Sens::DeConsole, "a"},
                                              {425, Sens::DeConsole, "b"},
                                              {500, Sens::VersConsole, "C"},
                                              {501, Sens::DeConsole, "c"}}));
    t.Ecrit("D");  // the recording stopped; the program goes on
    EXPECT_EQ(rejeu.Ecart(), "");
}

TEST(RejeuJournal, NamesTheFirstDifference) {
    TransportScript t;
    RejeuJournal rejeu(Lu("0 > 41\n20 < 61\n30 > 42 43\n"));
    t.Relie(&rejeu);
    ASSERT_TRUE(t.Ouvre());
    t.Ecrit("A");
    t.Attendre(20);
    t.Ecrit("BD");
    EXPECT_EQ(rejeu.Ecart(), "passage 3 (recorded at 30 ms), byte 2: written 44, recorded 43");
    EXPECT_FALSE(rejeu.Termine());
}

// With a tolerance, a write must come as long after the passage before it as
// it came in the recording, give or take the tolerance.
TEST(RejeuJournal, WritesKeepTheirRecordedDelays) {
    struct Cas { int apres; bool juste; };  // the write after the reception; within 110 +- 5 ms
    for (const Cas c : {Cas{105, true}, Cas{115, true}, Cas{104, false}, Cas{116, false}}) {
        TransportScript t;
        RejeuJournal rejeu(Lu("0 > 41\n20 < 61\n130 > 42\n"), 5);
        t.Relie(&rejeu);
        ASSERT_TRUE(t.Ouvre());
        t.Attendre(1000);  // the first write is free
        t.Ecrit("A");
        t.Attendre(20 + c.apres);
        t.Ecrit("B");
        EXPECT_EQ(rejeu.Termine(), c.juste) << c.apres;
        if (!c.juste) {
            EXPECT_EQ(rejeu.Ecart(), "passage 3 (recorded at 130 ms): written " + std::to_string(c.apres) +
                                         " ms after the passage before, recorded 110 ms");
        }
    }
}
