#!/usr/bin/env python3
"""Writes the standard studies into share/korvane/stdIndicators/: one definition file per study,
plain XML of the indicator library's format, named after its short name, when run with `--write`.
The files are committed, so a change to a study is a readable diff; `--check` only compares them
with this table and fails on any difference (the test command runs it).

Identities never change once shipped: charts and saved desktops find a study by its ID. A new
study takes the next free number."""
import argparse
import os
import sys
from xml.sax.saxutils import escape, quoteattr

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'share', 'korvane', 'stdIndicators')
ID_BASE = '{6A1F0C52-3B7E-4D19-9E4A-2C5B8D7F1E30}'

# Colours as the program stores them: 0xBBGGRR.
BLUE, RED, GREEN, ORANGE = 0xFF0000, 0x0000FF, 0x008000, 0x008CFF
PURPLE, TEAL, GREY, NAVY, MAGENTA, BROWN = 0x800080, 0x808000, 0x808080, 0x800000, 0xFF00FF, 0x2A2AA5

# Output styles: lines 0 (solid) .. 3, a histogram from 0, dots.
SOLID, DOT, HISTOGRAM, DOTS = 0, 2, 4, 5

# Placements: the price pane or a pane of its own.
PRICE_PANE, NEW_PANE = 1, 2

# Price sources by code: close, open, low, high, median, typical, ...
CLOSE, MEDIAN = 0, 4


def period(name, value, low, high, caption=None):
    return ('int', name, caption or name, value, low, high)


def number(name, value, low, high, caption=None):
    return ('float', name, caption or name, value, low, high)


def price(default=CLOSE, name='Price'):
    return ('price', name, name, default)


def out(var, caption, colour, style=SOLID, width=1):
    return (var, caption, colour, style, width)


def level(value, colour=GREY, style=DOT, width=1):
    return (value, colour, style, width)


# Each study: number in its ID, short name (the file's and the user function's name, distinct from
# every built-in), name, pane kind (0: the price pane; each study of its own pane a kind of its
# own, so no two scales are mixed), placement, parameters, outputs, levels, label mask, note and
# the script (one statement a line).
STUDIES = [
    dict(n=2, short='SMA', name='Simple Moving Average', kind=0, place=PRICE_PANE,
         params=[period('Period', 14, 1, 1000), price()],
         outputs=[out('SMA', 'SMA', BLUE)], levels=[], mask='SMA(%Period%,%Price%)',
         notes='The simple average of the price over Period bars.',
         script=['SMA := mov(Price, Period, S);']),
    dict(n=1, short='EMA', name='Exponential Moving Average', kind=0, place=PRICE_PANE,
         params=[period('Period', 14, 1, 1000), price()],
         outputs=[out('EMA', 'EMA', BLUE)], levels=[], mask='EMA(%Period%,%Price%)',
         notes='The exponential moving average of the price over Period bars (factor 2 / (Period + 1)),'
               ' started from the simple average of the first Period bars.',
         script=['EMA := mov(Price, Period, E);']),
    dict(n=3, short='WMA', name='Weighted Moving Average', kind=0, place=PRICE_PANE,
         params=[period('Period', 14, 1, 1000), price()],
         outputs=[out('WMA', 'WMA', ORANGE)], levels=[], mask='WMA(%Period%,%Price%)',
         notes='The linearly weighted average of the price over Period bars: the newest bar weighs'
               ' Period, the oldest 1.',
         script=['WMA := mov(Price, Period, W);']),
    dict(n=4, short='Bollinger', name='Bollinger Bands', kind=0, place=PRICE_PANE,
         params=[period('Period', 20, 2, 1000), number('Deviations', 2.0, 0.1, 10.0), price()],
         outputs=[out('Middle', 'Middle', RED), out('Upper', 'Upper', BLUE), out('Lower', 'Lower', BLUE)],
         levels=[], mask='BB(%Period%,%Deviations%,%Price%)',
         notes='The simple average of the price over Period bars with bands Deviations standard'
               ' deviations (population form) above and below it.',
         script=['Middle := mov(Price, Period, S);',
                 'Upper := bbandtop(Price, Period, S, Deviations);',
                 'Lower := bbandbot(Price, Period, S, Deviations);']),
    dict(n=5, short='ParabolicSAR', name='Parabolic SAR', kind=0, place=PRICE_PANE,
         params=[number('Step', 0.02, 0.001, 1.0), number('Maximum', 0.2, 0.001, 1.0)],
         outputs=[out('StopAndReverse', 'SAR', MAGENTA, DOTS, 2)], levels=[], mask='SAR(%Step%,%Maximum%)',
         notes='The parabolic stop and reverse: a trailing stop that accelerates by Step with every new'
               ' extreme of the trend, up to Maximum, and flips to the other side when prices cross it.',
         script=['StopAndReverse := SAR(Step, Maximum);']),
    dict(n=6, short='LinearRegression', name='Linear Regression', kind=0, place=PRICE_PANE,
         params=[period('Period', 14, 2, 1000), price()],
         outputs=[out('Regression', 'Linear Regression', TEAL)], levels=[], mask='LinReg(%Period%,%Price%)',
         notes='The value at each bar of the least-squares line through the price of the last Period bars.',
         script=['Regression := LinReg(Price, Period);']),
    dict(n=7, short='MesaAdaptive', name='MESA Adaptive Moving Averages (MAMA, FAMA)', kind=0, place=PRICE_PANE,
         params=[number('FastLimit', 0.5, 0.01, 1.0, 'Fast limit'), number('SlowLimit', 0.05, 0.01, 1.0, 'Slow limit'),
                 price(MEDIAN)],
         outputs=[out('MamaLine', 'MAMA', RED), out('FamaLine', 'FAMA', BLUE)], levels=[],
         mask='MAMA(%FastLimit%,%SlowLimit%,%Price%)',
         notes='Adaptive averages whose factor follows the measured cycle of the price, between the slow'
               ' and the fast limit; FAMA follows MAMA at half its factor.',
         script=['MamaLine := Mama(Price, FastLimit, SlowLimit);',
                 'FamaLine := Fama(Price, FastLimit, SlowLimit);']),
    dict(n=8, short='RelativeStrength', name='Relative Strength Index (RSI)', kind=1, place=NEW_PANE,
         params=[period('Period', 14, 1, 1000)],
         outputs=[out('RsiLine', 'RSI', PURPLE)], levels=[level(30), level(70)], mask='RSI(%Period%)',
         notes="Wilder's relative strength of the closes' gains against their losses over Period bars,"
               ' from 0 to 100.',
         script=['RsiLine := RSI(Period);']),
    dict(n=9, short='MACD', name='MACD', kind=2, place=NEW_PANE,
         params=[period('FastPeriod', 12, 1, 1000, 'Fast period'), period('SlowPeriod', 26, 1, 1000, 'Slow period'),
                 period('SignalPeriod', 9, 1, 1000, 'Signal period'), price()],
         outputs=[out('MacdLine', 'MACD', BLUE), out('SignalLine', 'Signal', RED),
                  out('Histogram', 'Histogram', GREY, HISTOGRAM)],
         levels=[level(0)], mask='MACD(%FastPeriod%,%SlowPeriod%,%SignalPeriod%)',
         notes='The fast exponential average of the price less the slow one, its exponential average over'
               ' the signal period and their difference as a histogram.',
         script=['MacdLine := mov(Price, FastPeriod, E) - mov(Price, SlowPeriod, E);',
                 'SignalLine := mov(MacdLine, SignalPeriod, E);',
                 'Histogram := MacdLine - SignalLine;']),
    dict(n=10, short='Stochastic', name='Stochastic Oscillator', kind=3, place=NEW_PANE,
         params=[period('KPeriod', 14, 1, 1000, '%K period'), period('Slowing', 3, 1, 100),
                 period('DPeriod', 3, 1, 100, '%D period')],
         outputs=[out('PercentK', '%K', BLUE), out('PercentD', '%D', RED, DOT)],
         levels=[level(20), level(80)], mask='Stoch(%KPeriod%,%Slowing%,%DPeriod%)',
         notes='%K: where the close stands in the range of the last %K period bars, summed over Slowing'
               ' bars, from 0 to 100; %D: its simple average over %D period bars.',
         script=['PercentK := stoch(KPeriod, Slowing);',
                 'PercentD := mov(PercentK, DPeriod, S);']),
    dict(n=11, short='CommodityChannel', name='Commodity Channel Index (CCI)', kind=4, place=NEW_PANE,
         params=[period('Period', 20, 2, 1000)],
         outputs=[out('CciLine', 'CCI', TEAL)], levels=[level(-100), level(100)], mask='CCI(%Period%)',
         notes='How far the typical price lies from its average over Period bars, in units of 0.015 times'
               ' the mean deviation; no value over a flat window.',
         script=['CciLine := CCI(Period);']),
    dict(n=12, short='WilliamsR', name='Williams %R', kind=5, place=NEW_PANE,
         params=[period('Period', 14, 1, 1000)],
         outputs=[out('PercentR', '%R', NAVY)], levels=[level(-20), level(-80)], mask='Williams %%R(%Period%)',
         notes='Where the close stands below the highest high of the last Period bars, as a share of their'
               ' range, from 0 (at the high) to -100 (at the low).',
         script=['PercentR := willr(Period);']),
    dict(n=13, short='AverageTrueRange', name='Average True Range (ATR)', kind=6, place=NEW_PANE,
         params=[period('Period', 14, 1, 1000)],
         outputs=[out('TrueRangeAverage', 'ATR', BROWN)], levels=[], mask='ATR(%Period%)',
         notes="Wilder's average (factor 1 / Period) of the true range, started from the simple average of"
               ' 2 x Period - 1 true ranges.',
         script=['TrueRangeAverage := atr(Period);']),
    dict(n=14, short='Momentum', name='Momentum', kind=7, place=NEW_PANE,
         params=[period('Period', 10, 1, 1000), price()],
         outputs=[out('Momentum', 'Momentum', BLUE)], levels=[level(0)], mask='Momentum(%Period%,%Price%)',
         notes='The price less the price Period bars before.',
         script=['Momentum := ROC(Price, Period, POINTS);']),
    dict(n=15, short='RateOfChange', name='Rate of Change (ROC)', kind=8, place=NEW_PANE,
         params=[period('Period', 10, 1, 1000), price()],
         outputs=[out('RateOfChange', 'ROC', GREEN)], levels=[level(0)], mask='ROC(%Period%,%Price%)',
         notes='The change of the price over Period bars in percent of the earlier price.',
         script=['RateOfChange := ROC(Price, Period, PERCENT);']),
    dict(n=16, short='ChandeMomentum', name='Chande Momentum Oscillator (CMO)', kind=9, place=NEW_PANE,
         params=[period('Period', 14, 1, 1000), price()],
         outputs=[out('CmoLine', 'CMO', ORANGE)], levels=[level(-50), level(50)], mask='CMO(%Period%,%Price%)',
         notes="The sum of the price's rises less the sum of its falls over Period bars, in percent of their"
               ' total, from -100 to 100.',
         script=['CmoLine := CMO(Price, Period);']),
    dict(n=17, short='Aroon', name='Aroon', kind=10, place=NEW_PANE,
         params=[period('Period', 25, 1, 1000)],
         outputs=[out('Up', 'Aroon Up', GREEN), out('Down', 'Aroon Down', RED)], levels=[],
         mask='Aroon(%Period%)',
         notes='How recent the highest high (Up) and the lowest low (Down) of the last Period bars are,'
               ' from 100 (this bar) to 0.',
         script=['Up := AroonUP(H, Period);',
                 'Down := AroonDOWN(L, Period);']),
    dict(n=18, short='Detrended', name='Detrended Price Oscillator (DPO)', kind=11, place=NEW_PANE,
         params=[period('Period', 20, 1, 1000)],
         outputs=[out('Detrended', 'DPO', BLUE)], levels=[level(0)], mask='DPO(%Period%)',
         notes='The close less the simple average of Period closes centred on it: the average reaches'
               ' Period / 2 + 1 bars ahead, so the newest bars have no value yet.',
         script=['Detrended := DPO(Period);']),
    dict(n=19, short='Ultimate', name='Ultimate Oscillator', kind=12, place=NEW_PANE,
         params=[period('Cycle1', 7, 1, 1000, 'Short cycle'), period('Cycle2', 14, 1, 1000, 'Middle cycle'),
                 period('Cycle3', 28, 1, 1000, 'Long cycle')],
         outputs=[out('Ultimate', 'Ultimate', PURPLE)], levels=[level(30), level(70)],
         mask='UO(%Cycle1%,%Cycle2%,%Cycle3%)',
         notes='Buying pressure against true range over three cycles, weighted 4, 2 and 1, from 0 to 100.',
         script=['Ultimate := Ult(Cycle1, Cycle2, Cycle3);']),
    dict(n=20, short='VerticalHorizontal', name='Vertical Horizontal Filter (VHF)', kind=13, place=NEW_PANE,
         params=[period('Period', 28, 1, 1000), price()],
         outputs=[out('Filter', 'VHF', TEAL)], levels=[], mask='VHF(%Period%,%Price%)',
         notes="The range of the price over Period bars divided by the sum of its bar-to-bar moves: high"
               ' in a trend, low in a range.',
         script=['Filter := Vhf(Price, Period);']),
    dict(n=21, short='StandardDeviation', name='Standard Deviation', kind=14, place=NEW_PANE,
         params=[period('Period', 20, 1, 1000), price()],
         outputs=[out('Deviation', 'StdDev', BROWN)], levels=[], mask='StdDev(%Period%,%Price%)',
         notes='The standard deviation (population form) of the price over Period bars.',
         script=['Deviation := Stdev(Price, Period);']),
]


def float_text(x):
    return repr(float(x)) if x != int(x) else str(int(x))


def parameter_xml(p):
    head = f'<SignalProperty Name={quoteattr(p[1])} DisplayName={quoteattr(p[2])}'
    flags = 'readOnlyProperty="False" FapplyIDdefault="False"'
    if p[0] == 'int':
        return (f'{head} SignalType="TBoundIntegerSP" {flags} intvalue="{p[3]}" minV="{p[4]}" maxV="{p[5]}"'
                ' prefics=""/>')
    if p[0] == 'float':
        return (f'{head} SignalType="TboundDoubleSP" {flags} DoubleValue="{float_text(p[3])}"'
                f' minV="{float_text(p[4])}" maxV="{float_text(p[5])}"/>')
    # The library always offers its own price sources: a list in the file is not read.
    return f'{head} SignalType="TIntegerInListSP" {flags} intvalue="{p[3]}" prefics="price" defIDvalue="{p[3]}"/>'



def study_xml(s):
    ident = f'{ID_BASE}{{I{s["n"]:016d}}}'
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             f'<KOIndictor ID="{ident}" SaveVersion="20030206">',
             f'  <Indicator inspectAlias={quoteattr(s["short"])} placement="{s["place"]}" RealTimeEventKind="1"'
             f' Standard="1" ID="{ident}" ShortName={quoteattr(s["short"])} TickCompatible="True"'
             f' SignalValueType="{s["kind"]}" IndicatorPasswd="" IndicatorLocked="0" QuickListFlag="1">']
    if s['levels']:
        lines.append('    <levels exist="1">')
        for value, colour, style, width in s['levels']:
            lines.append(f'      <HorLevel value="{float_text(value)}" color="{colour}" penStyle="{style}"'
                         f' penWidth="{width}"/>')
        lines.append('    </levels>')
    else:
        lines.append('    <levels exist="1"/>')
    lines += [f'    <SigName><TXT>{escape(s["name"])}</TXT></SigName>',
              f'    <Notes><TXT>{escape(s["notes"])}</TXT></Notes>',
              f'    <LabelMask><TXT>{escape(s["mask"])}</TXT></LabelMask>',
              '    <ScriptText><TXT>' + escape('\n'.join(s['script'])) + '</TXT></ScriptText>',
              '    <SignalProperty>',
              '      <LocalPropertyList>']
    lines += ['        ' + parameter_xml(p) for p in s['params']]
    lines += ['      </LocalPropertyList>',
              '    </SignalProperty>',
              '    <OUTpointList>']
    for var, caption, colour, style, width in s['outputs']:
        lines.append(f'      <OUTpoint VarName={quoteattr(var)} PointColors="{colour}" PointStyle="{style}"'
                     f' PointWidth="{width}" HideInInspect="0"><Name><TXT>{escape(caption)}</TXT></Name></OUTpoint>')
    lines += ['    </OUTpointList>',
              '  </Indicator>',
              '</KOIndictor>',
              '']
    return '\n'.join(lines)


def files():
    numbers = [s['n'] for s in STUDIES]
    shorts = [s['short'].lower() for s in STUDIES]
    assert len(set(numbers)) == len(numbers) and len(set(shorts)) == len(shorts), 'IDs and short names are unique'
    return {s['short'] + '.zeded': study_xml(s) for s in STUDIES}


def read(name):
    with open(os.path.join(OUT, name), encoding='utf-8', newline='') as f:
        return f.read()


def parse_args(argv):
    parser = argparse.ArgumentParser(
        prog='make_studies.py', description='Writes or checks the standard studies in share/korvane/stdIndicators/.')
    action = parser.add_mutually_exclusive_group(required=True)
    action.add_argument('--write', action='store_true', help='write the files from the table')
    action.add_argument('--check', action='store_true',
                        help='only compare the files with the table; fails on any difference')
    return parser.parse_args(argv)


def main(argv=None):
    args = parse_args(sys.argv[1:] if argv is None else argv)
    wanted = files()
    if args.check:
        present = {f for f in os.listdir(OUT) if f.endswith('.zeded')}
        wrong = [f for f, text in wanted.items() if f not in present or read(f) != text]
        extra = sorted(present - set(wanted))
        for f in wrong:
            print(f'{f}: differs from tools/studies/make_studies.py (run it and commit the result)')
        for f in extra:
            print(f'{f}: not made by tools/studies/make_studies.py')
        return 1 if wrong or extra else 0
    os.makedirs(OUT, exist_ok=True)
    for f, text in wanted.items():
        with open(os.path.join(OUT, f), 'w', encoding='utf-8', newline='\n') as out_file:
            out_file.write(text)
    return 0


if __name__ == '__main__':
    sys.exit(main())
