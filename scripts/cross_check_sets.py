#!/usr/bin/env python3
"""Writes input sets for comparing the command line's reports between two builds (Linux and
Windows): the same files on every run (a fixed seed), varied over every key, each list's items
and the values a user gets wrong: zero and negative divisors, huge exponents, too many digits,
text that is not a number. Some sets calculate, some end in a formula failure, some are refused.

    cross_check_sets.py OUTDIR [COUNT]
"""

import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

NUMERIC_KEYS = {
    "pressure.accuracy_class": (0.05, 1.0),
    "pressure.upper_limit": (0.1, 6.3),
    "pressure.gas_pressure": (0.01, 6.0),
    "pressure.ambient_deviation": (0.0, 40.0),
    "pressure.normalised_range": (5.0, 40.0),
    "pressure.corrector_error": (0.0, 0.5),
    "temperature.constant_term": (0.1, 0.6),
    "temperature.coefficient": (0.001, 0.01),
    "temperature.gas_temperature": (-40.0, 60.0),
    "temperature.corrector_relative_error": (0.0, 0.2),
    "temperature.corrector_absolute_error": (0.0, 1.0),
    "flow.upper_limit": (10.0, 2500.0),
    "flow.lower_limit": (0.5, 250.0),
    "flow.design_flow": (0.1, 3000.0),
    "flow.meter_error": (0.1, 5.0),
    "flow.corrector_relative_error": (0.0, 0.2),
    "flow.corrector_reduced_error": (0.0, 0.2),
    "conditions.density": (0.6, 1.0),
    "conditions.nitrogen": (0.0, 15.0),
    "conditions.carbon_dioxide": (0.0, 15.0),
    "conditions.ambient_upper": (0.0, 50.0),
    "conditions.ambient_lower": (-50.0, 0.0),
    "conditions.flow_max": (10.0, 2500.0),
    "conditions.flow_min": (0.1, 250.0),
    "conditions.temperature_max": (-20.0, 60.0),
    "conditions.temperature_min": (-40.0, 20.0),
    "conditions.pressure_max": (0.1, 6.0),
    "conditions.pressure_min": (0.0, 1.0),
}

LISTS = {
    "instrument.corrector": ["СПГ-741", "СПГ-761", "ВКГ-1", "ВКГ-2", "ВКГ-3", "ИМ2300", "ЕК-260"],
    "instrument.pressure_sensor": ["408-ДИ", "МИДА-ДИ"],
    "instrument.temperature_sensor": ["ТСМ-50М", "ТСМ-100М", "ТСП-50П", "ТСП-100П", "ТПТ-50П",
                                      "ТПТ-100П"],
    "method": ["NX-19", "GERG-91", "ГОСТ 8.563.2-97"],
}

# Values a user may type that the calculation must survive the same way on every system.
AWKWARD = ["0", "-0", "-1", "0.000001", "1e300", "1e-300", "1e5000", "123456789012345678",
           "0.1234567890123456789", "2.", ".5", "-", "1e", "12abc", "1,5"]


def meters():
    """The meter models as the program's own resource lists them."""
    with open(os.path.join(HERE, "..", "resources", "MeterCatalogue.txt"), "rb") as resource:
        text = resource.read().replace(b"\0", b"").decode("cp1251")
    return [line.strip() for line in text.splitlines() if line.strip()]


def number(rng, low, high):
    value = rng.uniform(low, high)
    return f"{value:.{rng.choice([0, 1, 2, 3, 4, 6])}f}"


def input_set(rng, index, meter_models):
    lines = []
    keys = rng.sample(sorted(NUMERIC_KEYS), rng.randint(1, 12))
    for key in keys:
        roll = rng.random()
        if roll < 0.12:
            value = rng.choice(AWKWARD)
        else:
            value = number(rng, *NUMERIC_KEYS[key])
        lines.append(f"{key} = {value}")
    for key, items in LISTS.items():
        if rng.random() < 0.5:
            lines.append(f"{key} = {rng.choice(items)}")
    if rng.random() < 0.7:
        lines.append(f"instrument.meter = {rng.choice(meter_models)}")
    rng.shuffle(lines)
    return "\n".join([f"# cross-check set {index}"] + lines) + "\n"


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    folder = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) == 3 else 64
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(19)
    meter_models = meters()
    for index in range(count):
        with open(os.path.join(folder, f"set_{index:03}.gascalc"), "w", encoding="utf-8",
                  newline="\n") as out:
            out.write(input_set(rng, index, meter_models))


if __name__ == "__main__":
    main()
