<resources>
	<resource name="mgame_l26_pics" type="resource_scene">
		<geometry name="board" model="demo.ui_panel" motion="demo.minigame" local="940 0 0 0 600 0 0 0 1 512 420 10"/>
		<geometry name="frame" model="demo.plain" color="0.3 0.22 0.15 1" local="900 0 0 0 280 0 0 0 1 512 420 0"/>
		<rotation name="1" ring="true" motion="mg.dial" collision="demo.square" local="150 0 0 0 150 0 0 0 1 187 420 -10">
			<geometry name="face" model="demo.plain" color="0.9 0.6 0.3 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<geometry name="arrow" model="demo.plain" color="0.15 0.1 0.05 1" local="0.1 0 0 0 0.45 0 0 0 1 0 0.225 -1"/>
			<geometry name="tip" model="demo.plain" color="0.15 0.1 0.05 1" local="0.24 0 0 0 0.08 0 0 0 1 0 0.42 -1"/>
		</rotation>
		<rotation name="2" ring="true" motion="mg.dial" collision="demo.square" local="150 0 0 0 150 0 0 0 1 403 420 -10">
			<geometry name="face" model="demo.plain" color="0.35 0.65 0.85 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<geometry name="arrow" model="demo.plain" color="0.15 0.1 0.05 1" local="0.1 0 0 0 0.45 0 0 0 1 0 0.225 -1"/>
			<geometry name="tip" model="demo.plain" color="0.15 0.1 0.05 1" local="0.24 0 0 0 0.08 0 0 0 1 0 0.42 -1"/>
		</rotation>
		<rotation name="3" ring="true" motion="mg.dial" collision="demo.square" local="150 0 0 0 150 0 0 0 1 619 420 -10">
			<geometry name="face" model="demo.plain" color="0.5 0.75 0.4 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<geometry name="arrow" model="demo.plain" color="0.15 0.1 0.05 1" local="0.1 0 0 0 0.45 0 0 0 1 0 0.225 -1"/>
			<geometry name="tip" model="demo.plain" color="0.15 0.1 0.05 1" local="0.24 0 0 0 0.08 0 0 0 1 0 0.42 -1"/>
		</rotation>
		<rotation name="4" ring="true" motion="mg.dial" collision="demo.square" local="150 0 0 0 150 0 0 0 1 835 420 -10">
			<geometry name="face" model="demo.plain" color="0.85 0.8 0.55 1" local="1 0 0 0 1 0 0 0 1 0 0 0"/>
			<geometry name="clamp_top" model="demo.plain" color="0.55 0.57 0.6 1" local="0.5 0 0 0 0.12 0 0 0 1 0 0.5 -1"/>
			<geometry name="clamp_bottom" model="demo.plain" color="0.55 0.57 0.6 1" local="0.5 0 0 0 0.12 0 0 0 1 0 -0.5 -1"/>
			<geometry name="pin" model="demo.plain" color="0.55 0.57 0.6 1" local="0.26 0 0 0 0.26 0 0 0 1 0 0 -1"/>
			<geometry name="pin_head" model="demo.plain" color="0.3 0.31 0.34 1" local="0.12 0 0 0 0.12 0 0 0 1 0 0 -1.5"/>
		</rotation>
		<geometry name="whole" model="demo.pic_sea" motion="demo.book" local="880 0 0 0 260 0 0 0 1 512 420 -40"/>
		<button name="b_info" marker="*" model="demo.ui_button_cell" collision="demo.square" local="50 0 0 0 50 0 0 0 1 930 170 -30"/>
		<text name="b_info_label" font_id="1" text_color="1 1 1 1" model="controls.item" alignment="cc" text="?" local="1 0 0 0 1 0 0 0 1 810 150 -40"/>
		<object name="help" motion="mg.help" color="1 1 1 0">
			<geometry name="edge" model="demo.plain" color="0.85 0.66 0.19 1" sort="5" local="708 0 0 0 208 0 0 0 1 512 460 -1"/>
			<geometry name="panel" model="demo.plain" color="0.09 0.13 0.26 1" sort="5" local="700 0 0 0 200 0 0 0 1 512 460 -1.5"/>
			<text name="title" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="How to play" sort="5" local="1 0 0 0 1 0 0 0 1 312 495 -2"/>
			<text name="text" font_id="1" text_color="1 1 1 1" model="controls.page" alignment="ct" text="Drag the dials round until each arrow stands upright and the picture shows. Turning one dial turns another one back; the pinned dial does not turn." sort="5" local="1 0 0 0 1 0 0 0 1 202 350 -2"/>
		</object>
		<object name="solved" motion="mg.solved" color="1 1 1 0" local="1 0 0 0 1 0 0 0 1 512 430 0">
			<geometry name="banner" model="demo.ui_button_cell" sort="6" local="360 0 0 0 90 0 0 0 1 0 0 -1"/>
			<text name="text" font_id="0" text_color="1 0.85 0.4 1" model="controls.line" alignment="cc" text="Solved!" sort="6" local="1 0 0 0 1 0 0 0 1 -200 -20 -2"/>
		</object>
	</resource>
</resources>
