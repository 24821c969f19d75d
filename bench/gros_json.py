#!/usr/bin/env python3
"""Writes a dossier as JSON for `qrv build` with many samples, to measure the
memory of the conversion: python3 gros_json.py OUT.json [SAMPLES] [TESTS].

By default 20 million samples spread over 20 tests, about 80 MB of JSON:
samples such as 95.3, written as `qrv dump` writes them."""

import random
import sys


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    sortie = sys.argv[1]
    echantillons = int(sys.argv[2]) if len(sys.argv) > 2 else 20_000_000
    tests = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    hasard = random.Random(1610)
    # A pool of plausible pressures in millibars, one decimal.
    pool = [f"{hasard.uniform(80, 110):.1f}" for _ in range(4096)]
    par_test = echantillons // tests
    with open(sortie, "w", encoding="utf-8") as f:
        f.write('{"Entete1": "Banc de mesure", "Tests": [\n')
        for t in range(tests):
            n = par_test + (echantillons % tests if t == tests - 1 else 0)
            f.write('{"Regard1": "R%d", "NbMesures": %d, "Mesures": [' % (t + 1, n))
            for debut in range(0, n, 100_000):
                fin = min(n, debut + 100_000)
                f.write(", ".join(pool[hasard.randrange(4096)] for _ in range(debut, fin)))
                if fin < n:
                    f.write(", ")
            f.write("]}" + (",\n" if t + 1 < tests else "\n"))
        f.write("]}\n")


if __name__ == "__main__":
    main()
