<resources>
	<resource name="demo_chest" type="resource_scene">
		<geometry name="background" model="demo.bg_chest" collision="demo.square" local="640 0 0 0 480 0 0 0 1 512 400 0"/>
		<geometry name="lock" cursor="cur_hand" model="demo.item_lock" collision="demo.square" local="160 0 0 0 160 0 0 0 1 512 380 -1"/>
		<geometry name="lid_open" model="demo.item_lid_open" collision="demo.square" visible="0" local="300 0 0 0 300 0 0 0 1 512 420 0"/>
		<button name="back" marker="back" model="controls.button" local="140 0 0 0 44 0 0 0 1 512 606 0"/>
		<text name="back_text" font_id="1" text_color="1 1 1 1" ignore_rect="true" text_id="demo\common\back" local="1 0 0 0 1 0 0 0 1 490 598 -1"/>
	</resource>
</resources>
