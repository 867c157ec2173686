#!/usr/bin/env python3
"""Writes the loss-record fixtures of this folder from the record layout, independently of the
C++ reader and writer.

Every stored field holds 1 + its position in the declaration order of the record's fields
(m_Topology is position 0). losses_vNN.bin is the record as a document of format version NN holds
it: 26 doubles always, 3 more above version 31, 12 above 36, 2 above 37.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

DECLARED = [
    'm_Topology', 'm_DCM', 'm_PlantTs', 'm_PlantVo', 'm_PlantL', 'm_PlantRL', 'm_PlantC', 'm_PlantRc',
    'm_PlantVin', 'm_Ratio', 'm_Ratio31', 'm_Fsw', 'm_Rho', 'm_Mu0', 'm_N1fly', 'm_N2fly', 'm_N1fw',
    'm_N2fw', 'm_PswCond', 'm_PswSwitch', 'm_PswGate', 'm_PdCond', 'm_PdSwitch', 'm_PLcore',
    'm_PLcopper', 'm_PCap', 'm_PDivider', 'm_PD4Cond', 'm_PD4Switch', 'm_PSnubR', 'm_PSnubC',
    'm_PD3Cond', 'm_PD3Switch', 'm_PD2Cond', 'm_PD2Switch', 'm_PTrCore', 'm_PTrCopper', 'reserved1',
    'reserved2', 'm_Pin', 'm_PswTotal', 'm_PdTotal', 'm_PLTotal', 'm_PD4Total', 'm_PD3Total',
    'm_PD2Total', 'm_PTrTotal', 'm_PTotal', 'm_Pout', 'm_PMax', 'm_Efficiency', 'reserved3',
    'm_VinMin', 'm_VinCtrl', 'm_VinLoss', 'm_VinMax', 'm_PoMin', 'm_PoCtrl', 'm_PoLoss', 'm_PoMax',
    'stored',
]
VALUE = {name: float(k + 1) for k, name in enumerate(DECLARED)}

BLOCKS = [
    (0, ['m_PswCond', 'm_PswSwitch', 'm_PswGate', 'm_PdCond', 'm_PdSwitch', 'm_PLcore', 'm_PLcopper',
         'm_PTrCore', 'm_PTrCopper', 'm_PCap', 'm_PDivider', 'm_Pin', 'm_PswTotal', 'm_PdTotal',
         'm_PLTotal', 'm_PTrTotal', 'm_PTotal', 'm_Pout', 'm_PMax', 'm_Efficiency', 'm_VinMin',
         'm_VinCtrl', 'm_VinMax', 'm_PoMin', 'm_PoCtrl', 'm_PoMax']),
    (31, ['m_VinLoss', 'm_PoLoss', 'stored']),
    (36, ['m_PD3Cond', 'm_PD3Switch', 'm_PD2Cond', 'm_PD2Switch', 'reserved1', 'reserved2',
          'm_PD4Cond', 'm_PD4Switch', 'm_PD3Total', 'm_PD2Total', 'reserved3', 'm_PD4Total']),
    (37, ['m_PSnubR', 'm_PSnubC']),
]

def record(version):
    out = b''
    for above, names in BLOCKS:
        if version > above:
            out += b''.join(struct.pack('<d', VALUE[n]) for n in names)
    return out

def main():
    assert sum(len(n) for _, n in BLOCKS) == 43
    for v in (30, 31, 32, 36, 37, 38, 50):
        with open(os.path.join(HERE, 'losses_v%02d.bin' % v), 'wb') as f:
            f.write(record(v))

if __name__ == '__main__':
    main()
